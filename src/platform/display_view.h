// What the display shows now, as the front ends and the screen dump need it: the mode and size,
// where the visible text page lies, the cursor, blink and video-enable state.
#pragma once

#include <cstdint>
#include <span>

namespace qx {

class Machine;

struct DisplayView {
  std::uint8_t mode = 3;
  unsigned cols = 80, rows = 25;
  bool mono = false;
  bool graphics = false;
  // The visible text page: cols * rows cells of (character, attribute).
  std::span<const std::uint8_t> cells;
  unsigned cursor_col = 0, cursor_row = 0;  // from 0
  std::uint8_t cursor_start = 6, cursor_end = 7;
  bool cursor_hidden = false;
  bool blink = true;          // attribute bit 7 blinks (else: bright background)
  bool video_enabled = true;  // false: the display shows nothing
};

DisplayView ViewDisplay(const Machine& m);

}  // namespace qx
