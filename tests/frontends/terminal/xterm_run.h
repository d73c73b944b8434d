// Running programs on an X display of the test's own: whether a program is installed, and a
// command's first line of output there.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace qx::test
