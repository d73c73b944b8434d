// The demo's command line: which machine to emulate, which front end, and the outputs of a run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontends/frontend_factory.h"
#include "platform/machine_config.h"

namespace qx {

struct DemoOptions {
  MachineConfig machine;
  FrontendOptions frontend;
  std::optional<bool> real_time;  // unset: real time except headless
  std::optional<std::filesystem::path> sound_trace;
  std::optional<std::filesystem::path> wav;
  std::optional<int> show_window;
  std::optional<std::string> play_sound;
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  DemoOptions options;
  std::string error;  // empty when the command line is good
  // The error is in what was typed (an unknown option, a value out of its range), so the usage
  // helps; a file named that cannot be read or written is told by its reason alone.
  bool show_usage = false;
};

// Reads the key script and makes the dump folder on the way; an output file that cannot be
// created is an error here, before anything runs.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

// The program's exit codes besides 0 and the headless run's 3 (its key script ran out).
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitWriteFailed = 4;  // an output file could not be written during the run

// The largest key script read (the file, or standard input).
inline constexpr std::size_t kMaxKeyScriptBytes = 16 << 20;

}  // namespace qx
