// What the terminal front end needs from a terminal: writing bytes, waiting for input, its
// size and a clock. The real one is the process's terminal (tty_io.h); tests put a terminal
// emulator behind it.
#pragma once

#include <string>
#include <string_view>

#include <quorvantix/platform/clock.h>

namespace qx {

struct TermSize {
  unsigned cols = 80, rows = 24;
  // The text area in pixels, where the terminal tells (TIOCGWINSZ); 0 when it does not.
  unsigned pixel_width = 0, pixel_height = 0;
  friend bool operator==(const TermSize&, const TermSize&) = default;
};

class TerminalIo {
 public:
  virtual ~TerminalIo() = default;
  // One write of the whole of `bytes`.
  virtual void Write(std::string_view bytes) = 0;
  // Waits up to `timeout` microseconds (negative: without limit, 0: not at all) for input
  // and appends what arrived to `input`. True when the screen must be drawn afresh: the
  // terminal was resized, or the program continued after being stopped.
  virtual bool Await(std::string& input, Micros timeout) = 0;
  virtual TermSize Size() = 0;
  // Microseconds on a clock of the terminal's own (frame pacing, blinking, Esc timeout).
  virtual Micros Now() = 0;
  // The bytes that take the terminal into the program's modes and back out of them; the
  // way out is also written when the program is killed by a signal or crashes, and both when
  // it is stopped and continued.
  virtual void SetModeSequences(std::string_view enter, std::string_view leave) {
    (void)enter;
    (void)leave;
  }
  // Gives the terminal back its saved modes (the way out must have been written already).
  virtual void Release() {}
  // The terminal has gone away (hung up): no input will come any more and output goes nowhere.
  virtual bool HungUp() const { return false; }
};

}  // namespace qx
