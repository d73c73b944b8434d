// Drawing the emulated text screen into a pixel frame, as the adapter's own character
// generator would: the PC font of the mode's character height, 9-dot cells on the VGA and the
// monochrome adapters (line-drawing characters C0h-DFh carry their eighth dot into the ninth),
// the palette, blink and the cursor. Nothing but black while video is disabled. Graphics modes
// are drawn from their picture (picture_raster.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include <quorvantix/frontends/raster/blink_phase.h>
#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/frontends/raster/pc_font.h>
#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

struct TextLayout {
  unsigned cols = 80, rows = 25;
  unsigned char_width = 8;  // dots the character generator gives a cell: 8, or 9
  unsigned dot_width = 1;   // 2 in the 40-column modes, whose dots are twice as wide
  PcFont font = FontForHeight(16);
  unsigned CellWidth() const { return char_width * dot_width; }
  unsigned Width() const { return cols * CellWidth(); }
  unsigned Height() const { return rows * font.height; }
};

// A PC monitor showed every text mode over its whole 4:3 face: the 200-line (CGA) and 350-line
// (EGA, MDA, 43 rows) screens are stretched to that shape; the VGA's 400-line screens, whose
// dots are near square, keep whole multiples of their size.
inline bool TextShownFourByThree(const TextLayout& layout) {
  return layout.Height() < 400;
}

// The cell geometry for the display, from the view's character cell.
TextLayout LayoutFor(const DisplayView& view);
// The same for a view of `adapter` whose BIOS data area has character height
// `bios_char_height` (EGA and VGA keep it; 0 elsewhere).
TextLayout LayoutFor(const DisplayView& view, const AdapterTraits& adapter,
                     unsigned bios_char_height);

// The pixel lines of the cell that the cursor covers, first and last, or nothing when the
// cursor shape hides it. Shapes are given in the BIOS's units (8 lines a colour cell, 14 a
// monochrome one) and scaled to the font; larger values are taken as pixel lines.
std::optional<std::pair<unsigned, unsigned>> CursorLines(std::uint8_t start, std::uint8_t end,
                                                         bool mono, unsigned cell_height);

// Draws character `ch` with attribute `attr` into the cell at (col, row) from 0.
void RenderCell(const TextLayout& layout, std::uint8_t ch, std::uint8_t attr, bool mono,
                bool blink_enabled, BlinkPhase phase, unsigned col, unsigned row, Frame& frame);

// The whole display, resizing `frame` to the layout (in a graphics mode, to the picture).
void RenderDisplay(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                   Frame& frame);

// Text row `row` (from 0) as PC colour numbers, one byte a dot, layout.Width() dots a line for
// the font's lines: the dots RenderDisplay draws there (number n in colour PcColor(n)), the
// cursor included when it stands in the row. `out` holds at least that many bytes.
void RenderTextRowColours(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                          unsigned row, std::span<std::uint8_t> out);

// Only the cell under the cursor, with the cursor in `phase`: what the cursor's blink changes
// in a frame that RenderDisplay drew from the same view.
void RenderCursorCell(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                      Frame& frame);

}  // namespace qx
