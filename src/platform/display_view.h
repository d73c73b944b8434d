// What the display shows now, as the front ends and the screen dump need it: the mode and size,
// where the visible text page lies, the cursor, blink and video-enable state, and in a graphics
// mode the picture with its colours.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <quorvantix/platform/clock.h>

namespace qx {

class Machine;
struct AdapterTraits;

struct DisplayView {
  std::uint8_t mode = 3;
  // The text grid; in a graphics mode the BIOS character grid of the mode (40 x 25, 80 x 25,
  // 80 x 30), which `cells` does not describe.
  unsigned cols = 80, rows = 25;
  bool mono = false;
  bool graphics = false;
  // The visible text page: cols * rows cells of (character, attribute). Empty in a graphics
  // mode.
  std::span<const std::uint8_t> cells;
  unsigned cursor_col = 0, cursor_row = 0;  // from 0
  std::uint8_t cursor_start = 6, cursor_end = 7;
  bool cursor_hidden = false;
  bool blink = true;          // attribute bit 7 blinks (else: bright background)
  bool video_enabled = true;  // false: the display shows nothing
  unsigned frame_rate = 70;   // vertical frames a second; the blinking counts them
  bool mouse_in_use = false;  // the program reset the mouse driver: report the mouse
  // The character cell the adapter draws text in: the lines of its font (on an EGA or VGA the
  // BIOS's character height) and the dots across (9 on the VGA and the monochrome cards).
  unsigned char_height = 16, char_width = 9;
  // Graphics modes (graphics true): the picture, width x height pixels row by row from the
  // top left, each byte a colour number below `colors` (2, 4 or 16); palette[n] is the colour
  // that number n shows as, 0xRRGGBB. The pixel at (x, y) is pixels[y * width + x]. The span
  // stays valid until the program runs on (the next Wait returns).
  unsigned width = 0, height = 0;
  unsigned colors = 0;
  std::span<const std::uint8_t> pixels;
  std::array<std::uint32_t, 16> palette{};
  // Owns the pixels when they had to be decoded from video memory (Hercules graphics).
  std::shared_ptr<const std::vector<std::uint8_t>> decoded;
};

DisplayView ViewDisplay(const Machine& m);
// Sets the view's character cell for `adapter` with the BIOS's character height (0 if unset).
void SetTextCell(DisplayView& v, const AdapterTraits& adapter, unsigned bios_char_height);

// Text with the blink attribute shows for 16 frames and hides for 16; the cursor blinks twice
// as fast. The half periods, in microseconds, at the display's frame rate.
inline Micros TextBlinkHalf(const DisplayView& v) {
  return 16'000'000 / v.frame_rate;
}
inline Micros CursorBlinkHalf(const DisplayView& v) {
  return 8'000'000 / v.frame_rate;
}
// True when some cell of the text screen changes with the blink phase.
bool HasBlinkingCells(const DisplayView& v);

// A copy of what a view showed, so that a front end draws again only when the display changed.
class DisplaySnapshot {
 public:
  // True when `v` shows the same as the view last taken (never before the first).
  bool Matches(const DisplayView& v) const;
  void Take(const DisplayView& v);
  void Forget() { taken_ = false; }

 private:
  bool taken_ = false;
  DisplayView view_;  // the scalars; its spans point nowhere
  std::vector<std::uint8_t> cells_, pixels_;
};

}  // namespace qx
