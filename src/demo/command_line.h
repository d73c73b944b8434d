// The demo's command line: the options every program on the toolkit shares (which machine to
// emulate, which front end, the outputs of a run) and the demo's own, in one table that the
// parser, the usage, --help and the manual page all read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/program/option_help.h>
#include <quorvantix/program/program_main.h>
#include <quorvantix/program/run_options.h>

namespace qx {

struct DemoOptions : RunOptions {
  std::optional<int> show_window;
  std::optional<std::string> play_sound;
};

std::span<const CommandLineOption> CommandLineOptions();
// `before` and "quorvantix-demo [--frontend auto|terminal|window|headless] [--adapter NAME]
// ...", wrapped before `width` columns under the first option.
std::string Synopsis(std::string_view before, std::size_t width);

struct ParsedCommandLine {
  DemoOptions options;
  std::string error;  // empty when the command line is good
  // The error is in what was typed (an unknown option, a value out of its range), so the usage
  // helps; a file named that cannot be read or written is told by its reason alone.
  bool show_usage = false;
};

// Text to values: each option and value checked, and what goes with what; nothing is read,
// made or opened yet.
ParsedCommandLine ParseOptions(const std::vector<std::string>& args);
// Both this and PrepareRun: the command line as the program takes it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The short usage shown with a bad command line, and the full help of --help.
std::string Usage();
std::string Help();

}  // namespace qx
