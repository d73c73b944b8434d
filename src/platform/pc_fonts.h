// The character generator fonts of the emulated video ROMs, 256 glyphs each in code page 437
// order, top row first, bit 7 the leftmost pixel: converted at build time from Debian's PC
// console fonts. The BIOS draws the graphics modes' characters with them, the window front end
// its text screens.
#pragma once

#include <array>
#include <cstdint>

namespace qx {

inline constexpr std::size_t kRomFontChars = 256;

// The CGA's 8 x 8 font (also the EGA's and VGA's for 43 and 50 rows). In the CGA graphics
// modes the BIOS has only characters 0-127 of it and takes 128-255 from the table vector 1Fh
// points at.
extern const std::array<std::uint8_t, kRomFontChars * 8> RomFont8x8;
// The EGA's 8 x 14 and the VGA's 8 x 16 fonts, all 256 characters.
extern const std::array<std::uint8_t, kRomFontChars * 14> RomFont8x14;
extern const std::array<std::uint8_t, kRomFontChars * 16> RomFont8x16;

}  // namespace qx
