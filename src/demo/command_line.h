// The demo's command line: which machine to emulate, which front end, and the outputs of a run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/frontend_factory.h"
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
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

inline constexpr int kExitBadCommandLine = 2;

}  // namespace qx
