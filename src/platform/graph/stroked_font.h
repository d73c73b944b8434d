// Stroked fonts as the graphics library registers them from memory: a small file of line
// strokes per character, and the drawing of text with it at a scale.
//
// File layout (little-endian):
//   0   4  "QXSF"               9   1  first character code
//   4   1  version, 1           10  1  character count
//   5   4  font name ("GOTH")   11  1  baseline, in units below the top line
//   13  1  0                    12  1  lowest point, in units below the top line
//   14  2  file size in bytes   16  2 x count: offset of each character from the file start
// A character: its advance width in units, its point count, then two bytes per point: x in
// units from the character's left edge (bit 7 set: lift the pen before moving there) and y in
// units below the top line. Consecutive points with the pen down are joined by lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace qx {

// The Hershey Gothic English font in this layout (generated at build time).
extern const std::uint8_t GothicFontData[];

struct StrokedFont {
  std::span<const std::uint8_t> file;
  std::string_view name;
  std::uint8_t first = 0, count = 0;
  unsigned baseline = 0, bottom = 0;
};

// The font a file holds, when its header and every character offset and point lie inside it.
std::optional<StrokedFont> ReadStrokedFont(const std::uint8_t* data);

// Width in pixels of `text` at `scale` pixels per unit (characters the font lacks count as
// nothing).
int StrokedTextWidth(const StrokedFont& font, std::string_view text, double scale);
// Draws `text` with its top line at y and its left edge at x; `plot` gets every pixel of every
// stroke. Returns the width drawn, as StrokedTextWidth.
int DrawStrokedText(const StrokedFont& font, std::string_view text, int x, int y, double scale,
                    const std::function<void(int, int)>& plot);

}  // namespace qx
