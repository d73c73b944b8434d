// The character generator fonts of the emulated video ROMs, in code page 437 order, top row
// first, bit 7 the leftmost pixel: converted at build time from Debian's PC console fonts.
#pragma once

#include <array>
#include <cstdint>

namespace qx {

// Characters 0-127 in an 8 x 8 box: the CGA ROM's half; the BIOS takes 128-255 in the CGA
// graphics modes from the table vector 1Fh points at.
extern const std::array<std::uint8_t, 128 * 8> RomFont8x8;
// The EGA's 8 x 14 and the VGA's 8 x 16 fonts, all 256 characters.
extern const std::array<std::uint8_t, 256 * 14> RomFont8x14;
extern const std::array<std::uint8_t, 256 * 16> RomFont8x16;

}  // namespace qx
