#include "platform/display_view.h"

#include "platform/bda.h"
#include "platform/bios/text_screen.h"
#include "platform/machine.h"

namespace qx {

DisplayView ViewDisplay(const Machine& m) {
  const Memory& mem = m.memory();
  DisplayView v;
  const TextGeometry g = CurrentTextGeometry(m);
  v.mode = mem.Read8(bda::kBase + bda::kVideoMode);
  v.cols = g.cols;
  v.rows = g.rows;
  v.mono = m.adapter().mono;
  const std::uint32_t start = g.base + mem.Read16(bda::kBase + bda::kPageStart);
  v.cells = mem.Span(start, v.cols * v.rows * 2);
  const unsigned page = mem.Read8(bda::kBase + bda::kActivePage) & 7;
  const std::uint16_t pos = mem.Read16(bda::kBase + bda::kCursorPos + 2 * page);
  v.cursor_col = pos & 0xFF;
  v.cursor_row = pos >> 8;
  const std::uint16_t shape = mem.Read16(bda::kBase + bda::kCursorShape);
  v.cursor_start = static_cast<std::uint8_t>(shape >> 8);
  v.cursor_end = static_cast<std::uint8_t>(shape);
  // Bit 5 of the start line turns the cursor off; so does a cursor outside the screen.
  v.cursor_hidden =
      (v.cursor_start & 0x20) != 0 || v.cursor_col >= v.cols || v.cursor_row >= v.rows;
  v.blink = m.video().Blinking();
  v.video_enabled = m.video().VideoEnabled();
  return v;
}

}  // namespace qx
