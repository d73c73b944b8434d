/*
 * Turns the arguments into options in two steps: the text is checked first, and the run is
 * prepared only if that found no error. Errors of the second step therefore leave show_usage
 * false.
 */
#include <quorvantix/demo/command_line.h>

namespace qx {

ParsedCommandLine ParseOptions(const std::vector<std::string>& args) {
  ParsedCommandLine p;
  p.error = ParseRunOptions(CommandLineOptions(), args, p.options);
  p.show_usage = !p.error.empty();
  return p;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine p = ParseOptions(args);
  if (p.error.empty()) p.error = PrepareRun(p.options);
  return p;
}

}  // namespace qx
