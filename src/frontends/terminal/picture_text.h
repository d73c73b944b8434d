// The text a graphics mode's picture holds in the BIOS's character cells (a text window drawn
// over the picture, as GraphShowWindow draws one): a cell whose pixels are two colours in the
// exact shape of a glyph of the mode's font, or one colour, is a character. A mosaic of block
// characters is far too coarse to carry such text, so the terminal draws it as text over the
// picture instead.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <quorvantix/platform/display_view.h>

namespace qx {

struct PictureChar {
  std::uint8_t code = ' ';      // code page 437
  std::uint8_t fg = 0, bg = 0;  // colour numbers of the picture
};

// The block of character cells the text lies in, and its characters row by row.
struct PictureText {
  unsigned col = 0, row = 0, cols = 0, rows = 0;  // in the mode's character grid, from 0
  std::vector<PictureChar> chars;
  const PictureChar& At(unsigned c, unsigned r) const { return chars[std::size_t{r} * cols + c]; }
};

// The smallest block of cells holding every row of the picture's grid with three glyphs or
// more (single glyph shapes among scattered pixels are taken for chance); nothing when the
// picture holds no such text or its grid does not divide it into the font's cells.
std::optional<PictureText> FindPictureText(const DisplayView& view);

}  // namespace qx
