// Running programs on an X display of the test's own: whether a program is installed, and a
// command's first line of output there.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace qx::test {

inline bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` with DISPLAY set; its first line of output.
inline std::string OnDisplay(const std::string& display, const std::string& command) {
  const std::string cmd = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    if (fgets(buf, sizeof buf, p)) out = buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Closes the xterm the demo runs in and waits for the demo's end: the hang-up ends it at its
// next wait, and it writes its final dump into `dumps` (the folder is whole, and can go, once
// that is there).
inline void CloseXterm(pid_t xterm, const std::filesystem::path& dumps) {
  kill(xterm, SIGTERM);
  waitpid(xterm, nullptr, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(dumps / "final.txt") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace qx::test
