// The PC text-mode fonts the window draws with: the IBM 8 x 16 (VGA), 8 x 14 (EGA, MDA) and
// 8 x 8 (CGA, 43 and 50 rows) designs, 256 glyphs of one byte per pixel row (bit 7 leftmost),
// converted from Debian's console fonts at build time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qx {

extern const std::array<std::uint8_t, 256 * 8> kPcFont8x8;
extern const std::array<std::uint8_t, 256 * 14> kPcFont8x14;
extern const std::array<std::uint8_t, 256 * 16> kPcFont8x16;

struct PcFont {
  unsigned height;
  std::span<const std::uint8_t> rows;  // 256 * height
  std::uint8_t Row(std::uint8_t code, unsigned line) const { return rows[code * height + line]; }
};

// The font for a character height: 16 and more the 8 x 16, 14 and 15 the 8 x 14, less the 8 x 8.
PcFont FontForHeight(unsigned char_height);

}  // namespace qx
