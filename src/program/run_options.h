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
#include <quorvantix/frontends/option_row.h>
#include <quorvantix/platform/machine_config.h>

namespace QUORVANTIX_API qx {

// What the shared options set. A program with options of its own derives its record from this
// one, and its rows' `take` turn the record they are given back into the program's (they are
// only ever handed the record the program parses into).
struct RunOptions {
  MachineConfig machine;
  FrontendOptions frontend;
  std::optional<bool> real_time;  // unset: as the front end's entry says (headless: virtual)
  std::optional<std::string> key_script;  // --keys: a file, or "-" for standard input
  std::optional<std::filesystem::path> sound_trace;
  std::optional<std::filesystem::path> wav;
  bool help = false;
  bool version = false;
};

// A row of the table: an option, what it does, and how its value is taken in.
using CommandLineOption = OptionRow<RunOptions>;

// The shared rows, in the order a program lists them: --frontend, the machine (--adapter,
// --second-adapter, --rows, --machine, --base-memory, --extended-memory, --heap), --keys,
// --real-time, --virtual-time, --dump-dir, --sound-trace, --wav, the registered front ends'
// own rows (the terminal's --colors, --graphics and --esc-timeout, the window's --fullscreen),
// --screenshot, --record-keys, the recordings, --help and --version.
std::span<const CommandLineOption> RunOptionTable();
// The shared row of that name; the name must be one of them.
const CommandLineOption& RunOption(std::string_view name);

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
