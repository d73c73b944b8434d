// The sixteen colours of the PC (CGA order, brown at 6) as the text attributes and the graphics
// modes show them at start-up, and what an attribute byte shows on a colour or a monochrome
// display: one table for the video card and every front end.
#pragma once

#include <array>
#include <cstdint>

namespace qx {

// 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPcPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
inline constexpr std::uint32_t PcColor(unsigned n) {
  return kPcPalette[n & 15];
}

// A monochrome display's three shades as PC colours: off, normal and intense.
inline constexpr std::uint8_t kMonoBlack = 0, kMonoNormal = 7, kMonoIntense = 15;

// An attribute byte on the screen: foreground and background as PC colours 0-15.
struct AttributeLook {
  std::uint8_t fg = 7, bg = 0;
  bool underline = false;
  bool blinks = false;  // the foreground vanishes in the off half of the blink
  friend bool operator==(const AttributeLook&, const AttributeLook&) = default;
};

// What `attr` shows. `blink_enabled`: bit 7 blinks; otherwise it selects a bright background.
// Monochrome attributes follow the MDA: foreground 0 on background 7 is reverse video,
// foreground 0 on background 0 is blank, foreground 1 is underlined, the rest is normal or
// (bit 3) intense on black.
AttributeLook LookOfAttribute(std::uint8_t attr, bool mono, bool blink_enabled);

}  // namespace qx
