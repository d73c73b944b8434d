// The command line every program on the toolkit shares: which machine to emulate, which front
// end shows it, and the outputs of a run. Each option is one row of a table, which the parser,
// the usage, --help and a manual page all read; a program adds rows of its own around these.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/frontends/frontend_options.h>
#include <quorvantix/platform/machine_config.h>

namespace QUORVANTIX_API qx {

// What the shared options set. A program with options of its own derives its record from this
// one, and its rows' `take` turn the record they are given back into the program's (they are
// only ever handed the record the program parses into).
struct RunOptions {
  MachineConfig machine;
  FrontendOptions frontend;
  std::optional<bool> real_time;          // unset: real time except headless
  std::optional<std::string> key_script;  // --keys: a file, or "-" for standard input
  std::optional<std::filesystem::path> sound_trace;
  std::optional<std::filesystem::path> wav;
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
  std::string (*take)(RunOptions& options, const std::string& value) = nullptr;

  bool TakesValue() const { return !value.empty() || values != nullptr; }
};

// The shared rows, in the order a program lists them: --frontend, the machine (--adapter,
// --second-adapter, --rows, --machine, --base-memory, --extended-memory, --heap), --keys,
// --real-time, --virtual-time, --dump-dir, --sound-trace, --wav, the terminal's --colors and
// --esc-timeout, the window's --fullscreen and --screenshot, --help and --version.
std::span<const CommandLineOption> RunOptionTable();
// The shared row of that name; the name must be one of them.
const CommandLineOption& RunOption(std::string_view name);

// "a, b or c": the names of values, as a message lists them.
std::string NamesOr(const std::vector<OptionValue>& values);

// The whole of `s` as a decimal number (with an optional sign); nullopt when it is not one or
// does not fit.
std::optional<long long> OptionNumber(const std::string& s);

// Text to values with the rows of `table`: each option and value checked, and what goes with
// what (auto is settled here: a key script makes it headless). Nothing is read, made or opened
// yet. The reason the command line is refused, or empty.
std::string ParseRunOptions(std::span<const CommandLineOption> table,
                            const std::vector<std::string>& args, RunOptions& into);
// Acting on the values before anything runs: reads the key script into the front end's keys,
// makes the dump folder and checks that the outputs can be written. The reason it cannot.
std::string PrepareRun(RunOptions& options);

// The largest key script read (the file, or standard input).
inline constexpr std::size_t kMaxKeyScriptBytes = 16 << 20;

}  // namespace qx
