// The colours of a PC text screen: the 16 colours of the CGA/EGA/VGA default palette (brown,
// not dark yellow, at 6), the three shades of a monochrome display, and what an attribute byte
// shows on each kind of display.
#pragma once

#include <array>
#include <cstdint>

namespace qx {

// 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPcPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// A monochrome display: off, normal and intense.
inline constexpr std::uint32_t kMonoBlack = 0x000000;
inline constexpr std::uint32_t kMonoNormal = 0xAAAAAA;
inline constexpr std::uint32_t kMonoIntense = 0xFFFFFF;

struct CellLook {
  std::uint32_t fg, bg;  // 0xRRGGBB
  bool underline = false;
  bool blinks = false;  // the foreground vanishes in the off phase of the blink
};

// What `attr` shows. `blink_enabled`: bit 7 blinks; otherwise it selects a bright background.
// Monochrome attributes follow the MDA: foreground 0 on background 7 is reverse video,
// foreground 0 on background 0 is blank, foreground 1 is underlined, the rest is normal or
// (bit 3) intense on black.
CellLook LookOf(std::uint8_t attr, bool mono, bool blink_enabled);

}  // namespace qx
