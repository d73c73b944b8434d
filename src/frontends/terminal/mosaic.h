// Graphics modes drawn in cells of block characters, for terminals that show no images: each
// cell a mosaic of two colours over its parts, the picture scaled to the terminal in the 4:3
// shape of the PC's display. Half blocks (two parts a cell, one above the other) are in every
// terminal's font; quadrant blocks (2 x 2) in nearly every one with block elements; the
// sextants of Unicode 13 (2 x 3) only in recent fonts. Text the picture holds in its character
// cells (a text window) is drawn over the mosaic as text, which the mosaic cannot carry.
#pragma once

#include <span>
#include <string_view>

#include <quorvantix/frontends/terminal/term_frame.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

enum class Mosaic { kHalfBlocks, kQuadrants, kSextants, kSpaces };

struct MosaicLook {
  Mosaic mosaic = Mosaic::kHalfBlocks;
  // Lines for the bottom row, the longest first: the first that fits is shown there, in the
  // terminal's own colours, and the picture keeps above it. None: the picture has every row.
  std::span<const std::string_view> notice;
  // Draw the text the picture holds as text over it.
  bool text = true;
};

TermFrame ComposeMosaic(const DisplayView& view, unsigned cols, unsigned rows,
                        const MosaicLook& look);

// Puts the first of `wordings` that fits the width on the bottom row of `f`, centred, in the
// terminal's own colours (the longest shown cut when none fits).
void PutBottomNotice(TermFrame& f, std::span<const std::string_view> wordings);

}  // namespace qx
