/*
 * Fits a centred 4:3 rectangle above the terminal's bottom row, working in pixels and rounding to
 * whole cells last.
 */
#include <quorvantix/frontends/terminal/picture_place.h>

#include <algorithm>

namespace qx {

PicturePlace PlacePicture(unsigned term_cols, unsigned term_rows, CellSize cell) {
  PicturePlace p;
  if (cell.width == 0 || cell.height == 0) cell = kDefaultCellSize;
  p.cell = cell;
  // With no columns or no free row the clamps below would have an upper bound under 1; the empty
  // place still carries its cell size.
  if (term_cols == 0 || term_rows < 2) return p;
  const unsigned avail_rows = term_rows - 1;
  // The widest 4:3 area the free rows and columns hold, in pixels, then in whole cells.
  const unsigned long long aw = static_cast<unsigned long long>(term_cols) * cell.width,
                           ah = static_cast<unsigned long long>(avail_rows) * cell.height;
  unsigned long long w = aw, h = aw * 3 / 4;
  // Height limits: 80 x 24 cells of 10 x 20 leave 800 x 460 pixels, so h drops from 600 to 460, w
  // becomes 613, and the place is 61 x 23 cells at column 9.
  if (h > ah) {
    h = ah;
    w = ah * 4 / 3;
  }
  p.cols =
      std::clamp<unsigned>(static_cast<unsigned>((w + cell.width / 2) / cell.width), 1, term_cols);
  p.rows = std::clamp<unsigned>(static_cast<unsigned>((h + cell.height / 2) / cell.height), 1,
                                avail_rows);
  p.col = (term_cols - p.cols) / 2;
  p.row = (avail_rows - p.rows) / 2;
  return p;
}

}  // namespace qx
