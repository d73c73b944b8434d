// The PC keyboard as the window front end sees it: keys go by their physical position (SDL
// scancodes, which are HID usage numbers) through the common table of hid_keys.h; the characters
// of the text keys come from the desktop's text input.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include <quorvantix/frontends/hid_keys.h>
#include <quorvantix/platform/keyboard.h>

namespace qx {

// The scan code of the PC key at the place of `sc`; 0 when a PC keyboard has none there.
std::uint8_t PcScanCode(SDL_Scancode sc);

// The BIOS shift bits (bda::kLeftShift ...) for SDL's modifier state.
std::uint8_t ShiftBits(std::uint16_t mod);

// Turns SDL's key and text events into the keys the keyboard BIOS would buffer (the common
// HID translator, with SDL's modifier state in its terms).
class KeyTranslator {
 public:
  void KeyDown(SDL_Scancode sc, SDL_Keycode key, std::uint16_t mod, std::vector<KeyStroke>& out);
  void KeyUp(SDL_Scancode sc, std::vector<KeyStroke>& out);
  void Text(const char* utf8, std::uint16_t mod, std::vector<KeyStroke>& out);
  void EndOfEvents(std::vector<KeyStroke>& out) { hid_.EndOfEvents(out); }

 private:
  HidKeyTranslator hid_;
};

}  // namespace qx
