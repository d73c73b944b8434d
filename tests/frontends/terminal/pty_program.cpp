/*
 * Starts a program through two forks and keeps a record of what it writes to its pseudo-terminal.
 * The leader forks the program, holds it at a pipe until it is the foreground job, reports its pid
 * and the terminal's modes to the constructor, then waits and exits with its code. In the test
 * process a reader thread fills output_ and types the answers to known queries; mutex_ guards
 * output_ and the stop flag. CloseTerminal joins that thread before the master is closed, and
 * WaitExit stores the exit code so that the leader is reaped once.
 */
#include "frontends/terminal/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "support/file_text.h"

extern char** environ;

namespace qx::test {

namespace {

// Only async-signal-safe calls from here on: the test process may have threads.
[[noreturn]] void RunLeader(char* const* argv, char* const* envp, int out_fd, int report_fd,
                            bool no_terminal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, nullptr);  // as a shell that ignores it: it stays to report
  int go[2];
  if (pipe(go) != 0) _exit(120);
  const pid_t program = fork();
  if (program < 0) _exit(121);
  if (program == 0) {
    // Set on both sides of the fork, so the group exists whichever process runs first.
    setpgid(0, 0);
    // With its own copy of the write end closed, the program reads end of file, not a wait without
    // end, if the leader dies before the go.
    close(go[1]);
    char c;
    if (read(go[0], &c, 1) != 1) _exit(122);
    close(go[0]);
    close(report_fd);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    // An ignored signal stays ignored across execve, so without this the program would not be
    // ended by a hangup.
    sigaction(SIGHUP, &dfl, nullptr);
    if (no_terminal) {
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) dup2(null, STDIN_FILENO);
    }
    if (out_fd >= 0) dup2(out_fd, STDOUT_FILENO);
    // No search of PATH is made: argv[0] has to be a path. A failure shows as 127, as in a shell.
    execve(argv[0], argv, envp);
    _exit(127);
  }
  setpgid(program, program);
  // The program is the terminal's foreground job; the leader never takes the terminal back.
  termios modes{};
  if (!no_terminal) {
    // Done before the go: a background job that reads the terminal would be stopped by SIGTTIN.
    tcsetpgrp(STDIN_FILENO, program);
    tcgetattr(STDIN_FILENO, &modes);
  }
  // The constructor reads the pid and then the modes, in this order and these sizes.
  [[maybe_unused]] ssize_t w = write(report_fd, &program, sizeof program);
  w = write(report_fd, &modes, sizeof modes);
  w = write(go[1], "g", 1);
  close(go[1]);
  int status = 0;
  // Tried again when interrupted. A stopped program does not end the wait, as WUNTRACED is not
  // asked for.
  while (waitpid(program, &status, 0) < 0) {
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& args, const PtyOptions& options)
    : answers_(options.answers), answered_to_(options.answers.size(), 0) {
  // Everything the children use is made before they are forked.
  std::vector<std::string> env_strings;
  // The pseudo-terminal is the program's terminal: not the tmux the tests may run in.
  for (char** e = environ; *e; ++e) {
    const std::string_view var = *e;
    if (!var.starts_with("TERM=") && !var.starts_with("COLORTERM=") && !var.starts_with("TMUX=") &&
        !var.starts_with("GTEST_SHARD_") && !var.starts_with("GTEST_TOTAL_SHARDS="))
      env_strings.emplace_back(var);
  }
  env_strings.insert(env_strings.end(), options.env.begin(), options.env.end());
  if (options.term) env_strings.push_back("TERM=" + *options.term);
  if (options.colorterm) env_strings.push_back("COLORTERM=" + *options.colorterm);
  std::vector<char*> argv, envp;
  std::vector<std::string> arg_strings = args;
  // The pointers lead into the strings, so neither vector of strings may change from here to the
  // forks.
  for (std::string& a : arg_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  int out_fd = -1;
  if (options.stdout_file) {
    out_fd = open(options.stdout_file->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_fd < 0) return;
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return;

  if (options.no_terminal) {
    leader_ = fork();
    if (leader_ == 0) {
      setsid();
      RunLeader(argv.data(), envp.data(), out_fd, report[1], true);
    }
  } else {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(options.cols);
    ws.ws_row = static_cast<unsigned short>(options.rows);
    ws.ws_xpixel = static_cast<unsigned short>(options.pixel_width);
    ws.ws_ypixel = static_cast<unsigned short>(options.pixel_height);
    leader_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (leader_ == 0) RunLeader(argv.data(), envp.data(), out_fd, report[1], false);
  }
  // Closed here so that a leader that dies early gives end of file below; program_ is then -1 and
  // Started() false.
  close(report[1]);
  if (out_fd >= 0) close(out_fd);
  if (leader_ > 0) {
    pollfd p{report[0], POLLIN, 0};
    if (poll(&p, 1, 10'000) != 1 ||
        read(report[0], &program_, sizeof program_) != sizeof program_ ||
        read(report[0], &initial_modes_, sizeof initial_modes_) != sizeof initial_modes_)
      program_ = -1;
  }
  close(report[0]);
  if (master_ >= 0) reader_ = std::thread([this] { ReadLoop(); });
}

PtyProgram::~PtyProgram() {
  // A stored exit code means the leader is reaped and its pid may belong to another process, so
  // nothing is killed then.
  if (leader_ > 0 && !exit_code_) {
    if (program_ > 0) kill(-program_, SIGKILL);
    kill(leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
  }
  CloseTerminal();
}

void PtyProgram::ReadLoop() {
  char buf[65536];
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_reading_) return;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(master_, buf, sizeof buf);
    // Once the other side is closed poll returns at once, so the pause keeps the loop from
    // spinning until CloseTerminal stops it.
    if (n <= 0) {
      // The program's side is closed (it ended); nothing more will come.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    output_.append(buf, static_cast<std::size_t>(n));
    // Answered from this thread, at once: a query split between reads is found once whole.
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      const auto& [query, answer] = answers_[i];
      for (auto at = output_.find(query, answered_to_[i]); at != std::string::npos;
           at = output_.find(query, at + query.size())) {
        // Type takes no lock, so it can be called while mutex_ is held.
        Type(answer);
        answered_to_[i] = at + query.size();
      }
      // Leaves the tail that may begin a query: after 10 bytes, a query of 4 is next sought from
      // 7. The maximum keeps an answered one from being found again.
      if (output_.size() >= query.size())
        answered_to_[i] = std::max(answered_to_[i], output_.size() - query.size() + 1);
    }
  }
}

void PtyProgram::Type(std::string_view bytes) {
  if (master_ >= 0) [[maybe_unused]]
    const ssize_t w = write(master_, bytes.data(), bytes.size());
}

void PtyProgram::Resize(unsigned cols, unsigned rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);
}

std::string PtyProgram::Output() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return output_;
}

std::string PtyProgram::SettledOutput(std::chrono::milliseconds quiet) const {
  std::string out = Output();
  // Comparing sizes is enough, as output_ only grows. After 100 rounds, what has come so far is
  // returned.
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(quiet);
    std::string now = Output();
    if (now.size() == out.size()) break;
    out = std::move(now);
  }
  return out;
}

std::optional<termios> PtyProgram::Modes() const {
  // On a pseudo-terminal's master side the modes read are those of the program's side.
  termios t{};
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return std::nullopt;
  return t;
}

void PtyProgram::CloseTerminal() {
  if (reader_.joinable()) {
    {
      // The lock is released before the join, since ReadLoop needs it to see the flag. A second
      // call finds nothing to do.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_reading_ = true;
    }
    reader_.join();
  }
  if (master_ >= 0) close(master_);
  master_ = -1;
}

std::optional<int> PtyProgram::WaitExit(std::chrono::milliseconds limit) {
  // A pid already reaped cannot be waited for again, so later calls get the stored code.
  if (exit_code_ || leader_ <= 0) return exit_code_;
  WaitUntil(
      [&] {
        int status = 0;
        if (waitpid(leader_, &status, WNOHANG) != leader_) return false;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      limit);
  return exit_code_;
}

char PtyProgram::State() const {
  const std::string text = FileText("/proc/" + std::to_string(program_) + "/stat");
  // The name in parentheses may hold a ")" itself, so the last one counts: in "42 (a) b) T 1" the
  // state is T.
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Asked once more, so that a condition met during the last sleep still counts.
  return ready();
}

}  // namespace qx::test
