// INT 10h text functions: scrolling a rectangle (06h/07h), reading and writing characters at the
// cursor (08h/09h/0Ah) and the teletype output (0Eh) that DOS and the console use. In a
// graphics mode each hands over to its graphics form (video_graphics.cpp).
#include <algorithm>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/bios/teletype_step.h>
#include <quorvantix/platform/bios/text_screen.h>
#include <quorvantix/platform/machine.h>

namespace qx::video {

namespace {

// A cell is two bytes, character then attribute: column 5, row 2 of 80 columns lies (2 * 80 + 5) *
// 2 = 330 bytes into the page. Nothing is clamped here.
std::uint32_t CellAddress(const Machine& m, unsigned page, unsigned col, unsigned row) {
  const TextGeometry g = CurrentTextGeometry(m);
  return PageAddress(m, page) + (row * g.cols + col) * 2;
}

void ScrollActive(Machine& m, unsigned lines, std::uint8_t attr, unsigned top, unsigned left,
                  unsigned bottom, unsigned right, bool up) {
  const TextGeometry g = CurrentTextGeometry(m);
  right = std::min(right, g.cols - 1);
  bottom = std::min(bottom, g.rows - 1);
  if (top > bottom || left > right) return;
  const unsigned height = bottom - top + 1;
  // With the count set to the height no row is copied, so the whole rectangle is blanked.
  if (lines == 0 || lines > height) lines = height;
  const unsigned page = m.memory().Read8(bda::kBase + bda::kActivePage);
  Memory& mem = m.memory();
  const unsigned width = right - left + 1;
  // Goes from the side the text moves towards, so a row is copied before it is overwritten; lines
  // is at least 1 here, so a row is never copied onto itself.
  for (unsigned i = 0; i < height; ++i) {
    const unsigned row = up ? top + i : bottom - i;
    std::uint8_t* dst = mem.Host(CellAddress(m, page, left, row));
    if (i + lines < height) {
      const unsigned from = up ? row + lines : row - lines;
      std::copy_n(mem.Host(CellAddress(m, page, left, from)), width * 2, dst);
    } else {
      for (std::size_t c = 0; c < width; ++c) {
        dst[2 * c] = ' ';
        dst[2 * c + 1] = attr;
      }
    }
  }
}

}  // namespace

void Scroll(Machine& m, Registers& r, bool up) {
  if (const GraphicsMode* g = CurrentGraphicsMode(m)) return GraphicsScroll(m, r, *g, up);
  ScrollActive(m, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl(), up);
}

void ReadCell(Machine& m, Registers& r) {
  if (const GraphicsMode* g = CurrentGraphicsMode(m)) return GraphicsReadCell(m, r, *g);
  const unsigned page = r.bh() & 7;
  const std::uint16_t pos = m.memory().Read16(bda::kBase + bda::kCursorPos + 2 * page);
  // The character is the cell's first byte, so it comes back in AL and the attribute in AH.
  r.ax = m.memory().Read16(CellAddress(m, page, pos & 0xFF, pos >> 8));
}

void WriteCells(Machine& m, Registers& r, bool with_attr) {
  if (const GraphicsMode* g = CurrentGraphicsMode(m)) return GraphicsWriteCells(m, r, *g);
  const unsigned page = r.bh() & 7;
  const std::uint16_t pos = m.memory().Read16(bda::kBase + bda::kCursorPos + 2 * page);
  const TextGeometry g = CurrentTextGeometry(m);
  std::uint32_t at = CellAddress(m, page, pos & 0xFF, pos >> 8);
  const std::uint32_t end = PageAddress(m, page) + g.page_size;
  // Cells run on into the following rows and stop at the end of the page's memory, not of the
  // screen: a 1000h-byte page holds 2048 cells, 48 more than 80 x 25 shows. The cursor does not
  // move.
  for (unsigned i = 0; i < r.cx && at + 1 < end; ++i, at += 2) {
    m.memory().Write8(at, r.al());
    if (with_attr) m.memory().Write8(at + 1, r.bl());
  }
}

void Teletype(Machine& m, Registers& r) {
  if (const GraphicsMode* g = CurrentGraphicsMode(m)) return GraphicsTeletype(m, r, *g);
  Memory& mem = m.memory();
  const unsigned page = mem.Read8(bda::kBase + bda::kActivePage);
  const TextGeometry g = CurrentTextGeometry(m);
  const std::uint16_t pos = mem.Read16(bda::kBase + bda::kCursorPos + 2 * page);
  unsigned col = pos & 0xFF, row = pos >> 8;
  // Only the character byte is written, so the cell keeps its attribute.
  TeletypeStep(r.al(), g.cols, col, row,
               [&](unsigned x, unsigned y) { mem.Write8(CellAddress(m, page, x, y), r.al()); });
  // On 80 x 25, a character at column 79 of row 24 leaves column 0, row 25; scrolling one line and
  // going back to row 24 puts the cursor on the free line. A line feed there keeps its column.
  if (row >= g.rows) {
    // The new line takes the attribute of the cell under the cursor, as the BIOS does.
    const std::uint8_t attr = mem.Read8(CellAddress(m, page, col, g.rows - 1) + 1);
    ScrollActive(m, 1, attr, 0, 0, g.rows - 1, g.cols - 1, true);
    row = g.rows - 1;
  }
  PlaceCursor(m, page, col, row);
}

}  // namespace qx::video
