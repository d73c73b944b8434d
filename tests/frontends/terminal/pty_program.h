// A program run on a pseudo-terminal of its own, as a terminal window runs one: a small session
// leader (standing in for the shell, which ignores SIGHUP) starts it as the foreground job in a
// process group of its own, so that it can be stopped and continued as under job control. The
// test reads everything the program writes to the terminal, types keys, reads the terminal's
// modes, and can close the terminal as a terminal window does when it goes away.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qx::test {

struct PtyOptions {
  unsigned cols = 100, rows = 30;
  // When set, the program's standard output goes to this file instead of the terminal.
  std::optional<std::string> stdout_file;
  // No terminal at all: the program runs in a session of its own with no controlling terminal
  // and standard input from /dev/null (then nothing can be typed or read back).
  bool no_terminal = false;
  // TERM and COLORTERM as the program gets them; nullopt: not set at all.
  std::optional<std::string> term = "xterm-256color";
  std::optional<std::string> colorterm = "truecolor";
  // The terminal's size in pixels, as a terminal that knows its font tells it (0: unknown).
  unsigned pixel_width = 0, pixel_height = 0;
  // Queries answered at once, as a terminal answers them: each time the program writes a
  // `first`, its `second` is typed.
  std::vector<std::pair<std::string, std::string>> answers;
  // More of the environment, NAME=value each. GoogleTest's sharding variables are never
  // passed on: a test binary run as the program would run a shard of nothing.
  std::vector<std::string> env;
};

class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& argv, const PtyOptions& options = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Started() const { return leader_ > 0 && program_ > 0; }
  pid_t program() const { return program_; }

  void Type(std::string_view bytes);
  // The terminal's window is given another size (the program is told with SIGWINCH).
  void Resize(unsigned cols, unsigned rows);
  // Everything the program wrote to the terminal so far.
  std::string Output() const;
  // The same once nothing more has come for `quiet`: what a program wrote just before it
  // wrote a file may not have been read from the terminal yet.
  std::string SettledOutput(std::chrono::milliseconds quiet = std::chrono::milliseconds(100)) const;
  // The terminal's modes as the program sees them, and as they were before it started.
  std::optional<termios> Modes() const;
  const termios& InitialModes() const { return initial_modes_; }
  // The terminal goes away (its window is closed): the program's side hangs up.
  void CloseTerminal();
  // The program's exit code as a shell reports it (128 + the signal when one ended it), or
  // nothing when it has not ended within `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  // The program's state letter in /proc (R, S, T for stopped, ...).
  char State() const;

 private:
  void ReadLoop();

  int master_ = -1;
  pid_t leader_ = -1, program_ = -1;
  std::optional<int> exit_code_;
  termios initial_modes_{};
  mutable std::mutex mutex_;
  std::string output_;
  std::vector<std::pair<std::string, std::string>> answers_;
  std::vector<std::size_t> answered_to_;  // for each query: output_ looked at before this
  bool stop_reading_ = false;
  std::thread reader_;
};

// Polls `ready` every 20 ms until it holds or `limit` has passed; its last answer.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds limit = std::chrono::seconds(15));

}  // namespace qx::test
