// The PC keyboard as the window front end sees it: keys go by their physical position (SDL
// scancodes), each to the scan code of the PC key in that place and to the word the keyboard
// BIOS gives for it with Shift, Ctrl or Alt; the characters of the text keys come from the
// desktop's text input, so that the user's layout (and its Num Lock) is honoured. Alt and keypad
// digits type a character by its code, as on a PC.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/keyboard.h"

namespace qx {

// The scan code of the PC key at the place of `sc`; 0 when a PC keyboard has none there.
std::uint8_t PcScanCode(SDL_Scancode sc);

// The BIOS shift bits (bda::kLeftShift ...) for SDL's modifier state.
std::uint8_t ShiftBits(std::uint16_t mod);

// Turns SDL's key and text events into the keys the keyboard BIOS would buffer. A key that
// types text waits for its text event (which SDL sends right after the key) to learn its
// character; EndOfEvents settles a key whose text never came (a dead key types nothing).
class KeyTranslator {
 public:
  void KeyDown(SDL_Scancode sc, SDL_Keycode key, std::uint16_t mod, std::vector<KeyStroke>& out);
  void KeyUp(SDL_Scancode sc, std::vector<KeyStroke>& out);
  void Text(const char* utf8, std::uint16_t mod, std::vector<KeyStroke>& out);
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
