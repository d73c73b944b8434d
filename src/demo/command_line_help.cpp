// The demo's usage and help, written from its table of options.
#include <quorvantix/demo/command_line.h>

namespace qx {

namespace {

constexpr std::string_view kProgram = "quorvantix-demo";

}  // namespace

std::string Synopsis(std::string_view before, std::size_t width) {
  return Synopsis(CommandLineOptions(), kProgram, before, width);
}

std::string Usage() {
  return Usage(CommandLineOptions(), kProgram);
}

std::string Help() {
  return Help(CommandLineOptions(), kProgram,
              "Quorvantix demonstration: a self-running tour of the Quorvantix text-mode "
              "windowing\ntoolkit on an emulated IBM PC.\n",
              "Keys: any key continues at a pause; Ctrl-C at a pause ends the demonstration.\n");
}

}  // namespace qx
