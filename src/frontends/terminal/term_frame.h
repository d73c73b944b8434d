// What the terminal should show: a grid of cells (glyph, colours, underline) the size of the
// terminal, and the cursor.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

// A colour of a cell: a PC colour 0..15, an RGB colour (RgbColor), or the terminal's own
// default.
inline constexpr std::uint32_t kDefaultColor = 0xFFFFFFFF;
inline constexpr std::uint32_t kRgbFlag = 0x01000000;
inline constexpr std::uint32_t RgbColor(std::uint32_t rrggbb) {
  return kRgbFlag | (rrggbb & 0xFFFFFF);
}

struct TermCell {
  char32_t glyph = U' ';
  std::uint32_t fg = kDefaultColor, bg = kDefaultColor;
  bool underline = false;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

enum class CursorShape : std::uint8_t { kUnderline, kBlock };

struct TermCursor {
  bool visible = false;
  unsigned col = 0, row = 0;  // from 0, in terminal cells
  CursorShape shape = CursorShape::kUnderline;
  friend bool operator==(const TermCursor&, const TermCursor&) = default;
};

struct TermFrame {
  unsigned cols = 0, rows = 0;
  std::vector<TermCell> cells;  // rows * cols
  TermCursor cursor;

  TermFrame() = default;
  TermFrame(unsigned c, unsigned r) : cols(c), rows(r), cells(std::size_t{c} * r) {}
  TermCell& At(unsigned col, unsigned row) { return cells[std::size_t{row} * cols + col]; }
  const TermCell& At(unsigned col, unsigned row) const {
    return cells[std::size_t{row} * cols + col];
  }
};

}  // namespace qx
