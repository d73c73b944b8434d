// Attribute bytes to colours, for colour and monochrome displays.
#include <quorvantix/platform/pc_palette.h>

namespace qx {

AttributeLook LookOfAttribute(std::uint8_t attr, bool mono, bool blink_enabled) {
  const bool bit7 = (attr & 0x80) != 0;
  AttributeLook look;
  look.blinks = bit7 && blink_enabled;
  if (!mono) {
    look.fg = attr & 0x0F;
    // Attribute 0x9F gives background 1 and blinks when blinking is enabled; otherwise bit 7 adds
    // 8 and the background is 9.
    look.bg = static_cast<std::uint8_t>(((attr >> 4) & 0x07) | (bit7 && !blink_enabled ? 8 : 0));
    return look;
  }
  const unsigned fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  const bool intense = (attr & 0x08) != 0;
  const bool bright_bg = bit7 && !blink_enabled;
  // The intensity bit is not part of `fg`, so 0x78 is reverse video just as 0x70 is.
  if (fg == 0 && bg == 7) {
    look.fg = kMonoBlack;
    look.bg = bright_bg ? kMonoIntense : kMonoNormal;
  } else if (fg == 0 && bg == 0) {
    look.fg = look.bg = kMonoBlack;
    look.blinks = false;
  } else {
    // Other backgrounds are dropped here: 0x17 shows as normal on black.
    look.fg = intense ? kMonoIntense : kMonoNormal;
    look.bg = bright_bg ? kMonoNormal : kMonoBlack;
    look.underline = fg == 1;
  }
  return look;
}

}  // namespace qx
