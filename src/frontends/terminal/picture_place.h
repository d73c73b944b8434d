// Where a graphics mode's picture goes when the terminal shows it as an image: a rectangle of
// whole cells, as near the 4:3 shape of the PC display as the cells allow, centred, leaving the
// bottom row free (an image that reaches it would scroll the screen on some terminals), and no
// larger in pixels than the terminal takes.
#pragma once

#include <optional>

namespace qx {

// The pixels of one character cell, as the terminal reports them.
struct CellSize {
  unsigned width = 0, height = 0;
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

// A size in pixels.
struct PixelSize {
  unsigned width = 0, height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The cell size taken when the terminal does not tell it: the common 1:2 cell.
inline constexpr CellSize kDefaultCellSize{10, 20};

struct PicturePlace {
  unsigned col = 0, row = 0;    // top-left cell, from 0
  unsigned cols = 0, rows = 0;  // cells covered; 0: no room
  CellSize cell;
  unsigned PixelWidth() const { return cols * cell.width; }
  unsigned PixelHeight() const { return rows * cell.height; }
  bool Empty() const { return cols == 0 || rows == 0; }
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// `limit`: the largest image in pixels the terminal shows (nullopt: no limit).
PicturePlace PlacePicture(unsigned term_cols, unsigned term_rows, CellSize cell,
                          std::optional<PixelSize> limit = std::nullopt);

}  // namespace qx
