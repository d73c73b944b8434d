// Driving a real tmux from a test: a server of the test's own with one pane, the shell's
// quoting, and waiting for what the pane shows rather than sleeping.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace qx::test {

// What `command` (run by sh) writes to standard output.
inline std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// `s` as one word of a shell command line.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Polls `ready` until it holds or `limit` has passed; whether it held.
inline bool WaitFor(const std::function<bool()>& ready,
                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

inline bool HaveTmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

// A tmux server of the test's own (its socket named after `name` and this process) with one
// pane of `cols` x `rows` running `command`, ended with the object.
class TmuxServer {
 public:
  TmuxServer(const std::string& name, const std::string& command, unsigned cols = 100,
             unsigned rows = 30)
      : socket_("qx-" + name + "-" + std::to_string(getpid())) {
    Tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
         " " + ShellQuote("exec " + command));
  }
  ~TmuxServer() { Tmux("kill-server"); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // What tmux writes for `args` (its errors left out).
  std::string Tmux(const std::string& args) const {
    return ShellOutput("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  // The pane's text as it shows now.
  std::string Capture() const { return Tmux("capture-pane -p -t 0"); }

 private:
  std::string socket_;
};

}  // namespace qx::test
