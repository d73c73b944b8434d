// The PC text-mode fonts the window draws with: the video ROMs' 8 x 16 (VGA), 8 x 14 (EGA,
// MDA) and 8 x 8 (CGA, 43 and 50 rows) fonts of platform/pc_fonts.h.
#pragma once

#include <cstdint>
#include <span>

namespace qx {

struct PcFont {
  unsigned height;
  std::span<const std::uint8_t> rows;  // 256 * height, bit 7 the leftmost dot
  std::uint8_t Row(std::uint8_t code, unsigned line) const { return rows[code * height + line]; }
};

// The font for a character height: 16 and more the 8 x 16, 14 and 15 the 8 x 14, less the 8 x 8.
PcFont FontForHeight(unsigned char_height);

}  // namespace qx
