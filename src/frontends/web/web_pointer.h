// The pointer on the page's picture (a mouse, a pen or a finger, from the page's pointer
// events) as the mouse driver counts it: the text cell under it and the buttons down. It is
// reported only while the program uses the mouse, as the other front ends report theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <quorvantix/platform/mouse.h>

namespace qx {

class WebPointer {
 public:
  // The screen as last shown: its text cells, and whether the program reads the mouse.
  void See(unsigned cols, unsigned rows, bool in_use);
  // The pointer at (x, y) of the picture, which is `width` x `height` (in any unit: the page's
  // pixels), with `buttons` down (kMouseLeft | kMouseRight | kMouseMiddle). Ignored while the
  // program does not use the mouse, and when it changes nothing: whether it was taken.
  bool Report(double x, double y, double width, double height, std::uint8_t buttons);
  bool Pending() const { return !reports_.empty(); }
  std::vector<MouseReport> Take() { return std::exchange(reports_, {}); }

  // Reports kept for a program that is busy: past this many, a move replaces the move before
  // it, so that only the presses and releases are all kept.
  static constexpr std::size_t kMostKept = 4096;

 private:
  unsigned cols_ = 80, rows_ = 25;
  bool in_use_ = false;
  std::vector<MouseReport> reports_;
};

}  // namespace qx
