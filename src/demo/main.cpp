// quorvantix-demo: boots the emulated PC with the front end the command line asks for and runs
// the demonstration on it.
#include <cstdio>
#include <string>
#include <vector>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/demo/demo_program.h>
#include <quorvantix/demo/show_library_window.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/sound/effect_table.h>

int main(int argc, char** argv) {
  using namespace qx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  // Errors come before --help and --version, so a bad command line is reported even when one of
  // them is given too.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quorvantix-demo: %s\n", parsed.error.c_str());
    if (parsed.show_usage) std::fputs(Usage().c_str(), stderr);
    return kExitBadCommandLine;
  }
  DemoOptions& o = parsed.options;
  // Help and version are answered before anything is booted; with both given, help wins.
  if (o.help) {
    std::fputs(Help().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("quorvantix-demo %s\n", std::string(ToolkitVersion()).c_str());
    return 0;
  }
  std::function<void()> program = DemoProgram;
  if (o.show_window) {
    const int number = *o.show_window;
    // The lambda holds its own copy of the number, so it does not depend on the parsed options.
    program = [number] { ShowLibraryWindowProgram(number); };
  } else if (o.play_sound) {
    // The result is used without a null test because the --play-sound row accepts only names that
    // FindSoundEffect knows. If --show-window is set as well, this branch is not reached.
    program = FindSoundEffect(*o.play_sound)->play;
  }
  return BootAndRun(o, "quorvantix-demo", program);
}
