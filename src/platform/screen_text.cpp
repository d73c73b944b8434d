/*
 * Copies a text view's cells straight out, and rebuilds a graphics view's cells by reading the
 * picture back one character box at a time, row by row.
 */
#include <quorvantix/platform/screen_text.h>

#include <quorvantix/platform/bios/graphics_mode.h>

namespace qx {

std::vector<std::uint8_t> ScreenText(const Machine& m, const DisplayView& v) {
  if (!v.graphics) return {v.cells.begin(), v.cells.end()};
  // Blank cells when the picture is not one the BIOS draws characters in.
  std::vector<std::uint8_t> cells(std::size_t{v.cols} * v.rows * 2, 0);
  const GraphicsMode* g = CurrentGraphicsMode(m);
  for (unsigned row = 0; row < v.rows; ++row) {
    for (unsigned col = 0; col < v.cols; ++col) {
      const std::size_t i = (std::size_t{row} * v.cols + col) * 2;
      cells[i] = ' ';
      // With no such mode the cell stays a space with attribute 0.
      if (g == nullptr) continue;
      const BoxReading box = ReadCharacterBox(m, *g, col, row);
      cells[i] = box.ch;
      // Background 1 under character colour 14 gives 0x1E.
      cells[i + 1] = static_cast<std::uint8_t>((box.bg << 4) | box.fg);
    }
  }
  return cells;
}

}  // namespace qx
