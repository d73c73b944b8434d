// The PC keyboard by physical key, for front ends whose keys come as USB HID usage numbers (SDL's
// scancodes are these; a browser's KeyboardEvent.code names them). Each key goes to the scan code
// of the PC key in that place and to the word the keyboard BIOS gives for it with Shift, Ctrl or
// Alt; the characters of the text keys come from the system's text input, so that the user's
// layout (and its Num Lock) is honoured. Alt and keypad digits type a character by its code, as
// on a PC.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <quorvantix/platform/keyboard.h>

namespace qx {

// The HID usages of the keys the translator treats apart.
namespace hid {
inline constexpr std::uint16_t kLeftAlt = 0xE2;
inline constexpr std::uint16_t kRightAlt = 0xE6;
inline constexpr std::uint16_t kPause = 0x48;
}  // namespace hid

// The modifier keys held, one bit each in the order of a HID keyboard report.
enum HidMod : std::uint8_t {
  kHidLeftCtrl = 1 << 0,
  kHidLeftShift = 1 << 1,
  kHidLeftAlt = 1 << 2,
  kHidLeftGui = 1 << 3,
  kHidRightCtrl = 1 << 4,
  kHidRightShift = 1 << 5,
  kHidRightAlt = 1 << 6,  // Alt Gr on many layouts
  kHidRightGui = 1 << 7,
};

// The scan code of the PC key at the place of HID usage `usage`; 0 when a PC keyboard has none.
std::uint8_t HidPcScanCode(std::uint16_t usage);

// The BIOS shift bits (bda::kLeftShift ...) for the modifiers held (HidMod bits).
std::uint8_t HidShiftBits(std::uint8_t mods);

// Turns key and text events into the keys the keyboard BIOS would buffer. A key that types text
// waits for its text (which the system sends right after the key) to learn its character;
// EndOfEvents settles a key whose text never came (a dead key types nothing).
class HidKeyTranslator {
 public:
  // `layout_char` is the character the layout prints on the key (lower case), or 0: Ctrl with
  // a letter gives the control code of the layout's letter.
  void KeyDown(std::uint16_t usage, char32_t layout_char, std::uint8_t mods,
               std::vector<KeyStroke>& out);
  void KeyUp(std::uint16_t usage, std::vector<KeyStroke>& out);
  void Text(const char* utf8, std::uint8_t mods, std::vector<KeyStroke>& out);
  void EndOfEvents(std::vector<KeyStroke>& out);

 private:
  struct Pending {
    std::uint8_t scan;
    std::uint8_t shift;
    std::optional<std::uint16_t> fallback;  // typed when no text comes (Alt Gr on a US layout)
  };
  std::optional<Pending> pending_;
  bool swallow_text_ = false;         // the key was translated whole; its text event is not a key
  std::optional<unsigned> alt_code_;  // Alt + keypad digits typed so far
};

}  // namespace qx
