// The process's terminal (/dev/tty, so that standard output may be redirected) in raw mode:
// keys arrive byte by byte, Ctrl-C and Ctrl-Z are keys, no echo. Whatever way the program
// ends — a normal end, exit(), SIGTERM, SIGHUP, SIGINT or SIGQUIT from outside, a crash, an
// uncaught exception — the terminal gets back its modes: the way-out bytes are kept ready
// in a static buffer and written with write(2), and the saved modes set with tcsetattr,
// from the signal handler itself. SIGTSTP from outside leaves the terminal as it was before
// stopping, and SIGCONT takes it back. A terminal that goes away without a SIGHUP (the shell
// ignored it) shows as a hang-up on the descriptor: end of file, POLLHUP or EIO.
#pragma once

#include <memory>
#include <string>

#include <quorvantix/frontends/terminal/terminal_io.h>

namespace qx {

class TtyIo final : public TerminalIo {
 public:
  // Opens the terminal and puts it into raw mode; nullptr (with `error`) when there is none.
  static std::unique_ptr<TtyIo> Open(std::string& error);
  ~TtyIo() override;
  TtyIo(const TtyIo&) = delete;
  TtyIo& operator=(const TtyIo&) = delete;

  void Write(std::string_view bytes) override;
  bool Await(std::string& input, Micros timeout) override;
  TermSize Size() override;
  Micros Now() override;
  void SetModeSequences(std::string_view enter, std::string_view leave) override;
  void Release() override;
  bool HungUp() const override { return hung_up_; }

 private:
  explicit TtyIo(int fd) : fd_(fd) {}
  int fd_;
  bool hung_up_ = false;
};

}  // namespace qx
