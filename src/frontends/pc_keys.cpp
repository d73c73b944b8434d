// The keyboard BIOS's words for the PC keys, one table for every front end.
#include <quorvantix/frontends/pc_keys.h>

#include <array>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/bda.h>

namespace qx {

namespace {

// One row of the BIOS's translation: the (scan << 8 | char) word for the key alone, with
// Shift, with Ctrl and with Alt; 0 where the BIOS gives nothing.
struct KeyRow {
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr std::array<KeyRow, 44> kRows{{
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x3920, 0x3920, 0x3920, 0x3920},  // Space
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x4C00, 0x4C00, 0x8F00, 0x0000},  // keypad 5 without Num-Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x5230, 0x5230, 0x0000, 0x0000},  // keypad digits, Num-Lock on
    {0x4F31, 0x4F31, 0x0000, 0x0000},
    {0x5032, 0x5032, 0x0000, 0x0000},
    {0x5133, 0x5133, 0x0000, 0x0000},
    {0x4B34, 0x4B34, 0x0000, 0x0000},
    {0x4C35, 0x4C35, 0x0000, 0x0000},
    {0x4D36, 0x4D36, 0x0000, 0x0000},
    {0x4737, 0x4737, 0x0000, 0x0000},
    {0x4838, 0x4838, 0x0000, 0x0000},
    {0x4939, 0x4939, 0x0000, 0x0000},
    {0x532E, 0x532E, 0x0000, 0x0000},  // keypad .
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    // Keypad / and Enter as INT 16h function 00h gives them: with the scan codes of / and
    // Enter (not the E0h of the enhanced functions), so that programs take them for those keys.
    {0x352F, 0x352F, 0x9500, 0xA400},  // keypad /
    {0x1C0D, 0x1C0D, 0x1C0A, 0xA600},  // keypad Enter
}};

KeyStroke FromWord(std::uint16_t w, Modifiers mods) {
  return {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), ShiftBits(mods)};
}

}  // namespace

std::uint8_t ShiftBits(Modifiers mods) {
  return static_cast<std::uint8_t>((mods.shift ? bda::kLeftShift : 0) |
                                   (mods.ctrl ? bda::kCtrl : 0) | (mods.alt ? bda::kAlt : 0));
}

std::optional<KeyStroke> PcKeyStroke(PcKey key, Modifiers mods) {
  const KeyRow& row = kRows[static_cast<std::size_t>(key)];
  const std::uint16_t w = mods.alt     ? row.alt
                          : mods.ctrl  ? row.ctrl
                          : mods.shift ? row.shift
                                       : row.plain;
  if (w == 0) return std::nullopt;
  return FromWord(w, mods);
}

std::optional<KeyStroke> CharKeyStroke(std::uint8_t ch, Modifiers mods) {
  KeyStroke plain = KeyForChar(ch);
  if (!mods.alt && !mods.ctrl) {
    if (mods.shift) plain.shift |= bda::kLeftShift;
    return plain;
  }
  if (plain.scan == 0) return std::nullopt;  // no key types it: nothing to combine with
  const std::uint8_t lower = ch >= 'A' && ch <= 'Z' ? static_cast<std::uint8_t>(ch + 32) : ch;
  Modifiers held = mods;
  held.shift = held.shift || (plain.shift & bda::kLeftShift) != 0;
  if (ch == ' ') return KeyStroke{0x39, 0x20, ShiftBits(held)};  // the space bar stays a space
  if (mods.alt) {
    // Alt with the digit row gives 78h..83h; with any other key its scan code and no character.
    const std::uint8_t scan = plain.scan >= 0x02 && plain.scan <= 0x0D
                                  ? static_cast<std::uint8_t>(plain.scan + 0x76)
                                  : plain.scan;
    return KeyStroke{scan, 0, ShiftBits(held)};
  }
  // Ctrl: the letters give their control codes, and a few other keys do too.
  if (lower >= 'a' && lower <= 'z') {
    return KeyStroke{plain.scan, static_cast<std::uint8_t>(lower - 'a' + 1), ShiftBits(held)};
  }
  switch (plain.scan) {
    case 0x1A:
      return KeyStroke{0x1A, 0x1B, ShiftBits(held)};  // [
    case 0x1B:
      return KeyStroke{0x1B, 0x1D, ShiftBits(held)};  // ]
    case 0x2B:
      return KeyStroke{0x2B, 0x1C, ShiftBits(held)};  // backslash
    case 0x0C:
      return KeyStroke{0x0C, 0x1F, ShiftBits(held)};  // -
    case 0x03:
      return KeyStroke{0x03, 0x00, ShiftBits(held)};  // 2 and @
    case 0x07:
      return KeyStroke{0x07, 0x1E, ShiftBits(held)};  // 6 and ^
    default:
      return std::nullopt;
  }
}

}  // namespace qx
