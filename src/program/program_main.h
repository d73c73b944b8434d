// Running a program of one's own on the toolkit as the demo runs: the shared command line
// (--frontend, --keys, --dump-dir, --adapter, --rows, ...) parsed, the machine booted with the
// front end it asks for, the program's main block run, and the run's ending told.
//
//   int main(int argc, char** argv) {
//     return qx::RunProgramWithOptions(argc, argv, {"my-program", "What it does.\n"}, MyMain);
//   }
#pragma once

#include <functional>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/program/run_options.h>

namespace QUORVANTIX_API qx {

struct ProgramInfo {
  std::string_view name = {};     // in the usage, --version and messages
  std::string_view about = {};    // the first paragraph of --help, ending in a newline
  std::string_view version = {};  // for --version; the toolkit's own when empty
};

// The exit codes of a run besides 0 and the headless run's 3 (its key script ran out).
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitWriteFailed = 4;  // an output file could not be written during the run

// The version of the toolkit ("0.2.0").
std::string_view ToolkitVersion();

// Boots the machine with the front end `options` ask for (the sound trace and WAV file
// attached, the speaker heard through the front end's sink), runs `program` on it with RunProgram,
// and tells on standard error what the ending does not show: a key script that ran out, outputs
// that could not be written. The exit code: the program's, 4 when it was 0 and an output failed, 2
// when the front end or an output cannot be opened.
int BootAndRun(RunOptions& options, std::string_view program_name,
               const std::function<void()>& program);

// The whole of a program's main: parses argv with the shared options (a bad command line: a
// reason and the usage on standard error, exit code 2), answers --help and --version, and
// otherwise runs `program` with BootAndRun.
int RunProgramWithOptions(int argc, char** argv, const ProgramInfo& info,
                          const std::function<void()>& program);

}  // namespace qx
