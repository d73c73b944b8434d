// The demo's command line: which machine to emulate, which front end, and the outputs of a run.
// Every option is one row of a table, which the parser, the usage, --help and the manual page
// all read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/frontend_factory.h"
#include "platform/machine_config.h"

namespace qx {

struct DemoOptions {
  MachineConfig machine;
  FrontendOptions frontend;
  std::optional<bool> real_time;          // unset: real time except headless
  std::optional<std::string> key_script;  // --keys: a file, or "-" for standard input
  std::optional<std::filesystem::path> sound_trace;
  std::optional<std::filesystem::path> wav;
  std::optional<int> show_window;
  std::optional<std::string> play_sound;
  bool help = false;
  bool version = false;
};

// One value an option takes, with a word on what it gives.
struct OptionValue {
  std::string name;
  std::string help;  // empty when the name says it all (a sound effect's name)
};

// A row of the table: an option, what it does, and how its value is taken in.
struct CommandLineOption {
  std::string_view name = {};        // "--adapter"
  std::string_view short_name = {};  // "-h", or empty
  // What the value is called in the usage ("NAME", "FILE|-"); empty for a flag, and for an
  // option whose few values the usage lists instead.
  std::string_view value = {};
  std::string_view help = {};                      // what the option does, in a sentence or two
  std::vector<OptionValue> (*values)() = nullptr;  // the values it takes, when they are few
  std::string (*note)() = nullptr;                 // help known only at run time
  std::string (*default_value)() = nullptr;        // what a run has without the option
  std::string_view excludes = {};                  // an option that cannot be given with it
  // Takes the value (an empty one for a flag) into the options; the reason it is refused.
  std::string (*take)(DemoOptions& options, const std::string& value) = nullptr;

  bool TakesValue() const { return !value.empty() || values != nullptr; }
};

std::span<const CommandLineOption> CommandLineOptions();
// The option as the usage and the help write it: "--rows 25|43|50", "-h, --help".
std::string OptionSynopsis(const CommandLineOption& option);
// The option's help with its default and its run-time note, as one paragraph; values that
// have no words of their own are named in it.
std::string OptionDescription(const CommandLineOption& option);
// The values to list under the option, each with its words, the default one marked; empty when
// the option has none, or when its values are only named in the description.
std::vector<OptionValue> DescribedValues(const CommandLineOption& option);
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
// Acting on the values before anything runs: reads the key script into the front end's keys,
// makes the dump folder and checks that the outputs can be written. The reason it cannot.
std::string PrepareRun(DemoOptions& options);
// Both: the command line as the program takes it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The short usage shown with a bad command line, and the full help of --help.
std::string Usage();
std::string Help();

// The program's exit codes besides 0 and the headless run's 3 (its key script ran out).
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitWriteFailed = 4;  // an output file could not be written during the run

// The largest key script read (the file, or standard input).
inline constexpr std::size_t kMaxKeyScriptBytes = 16 << 20;

}  // namespace qx
