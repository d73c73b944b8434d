// SDL's scancodes are HID usage numbers; its modifier state is put in the HID report's terms.
#include <quorvantix/frontends/sdl/sdl_keys.h>

namespace qx {

namespace {

std::uint8_t HidMods(std::uint16_t mod) {
  std::uint8_t m = 0;
  if (mod & KMOD_LCTRL) m |= kHidLeftCtrl;
  if (mod & KMOD_LSHIFT) m |= kHidLeftShift;
  if (mod & KMOD_LALT) m |= kHidLeftAlt;
  if (mod & KMOD_LGUI) m |= kHidLeftGui;
  if (mod & KMOD_RCTRL) m |= kHidRightCtrl;
  if (mod & KMOD_RSHIFT) m |= kHidRightShift;
  if (mod & KMOD_RALT) m |= kHidRightAlt;
  if (mod & KMOD_RGUI) m |= kHidRightGui;
  return m;
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode sc) {
  return HidPcScanCode(static_cast<std::uint16_t>(sc));
}

std::uint8_t ShiftBits(std::uint16_t mod) {
  return HidShiftBits(HidMods(mod));
}

void KeyTranslator::KeyDown(SDL_Scancode sc, SDL_Keycode key, std::uint16_t mod,
                            std::vector<KeyStroke>& out) {
  // SDL's key codes for the letters are their lower-case characters.
  const char32_t layout_char = key >= 'a' && key <= 'z' ? static_cast<char32_t>(key) : 0;
  hid_.KeyDown(static_cast<std::uint16_t>(sc), layout_char, HidMods(mod), out);
}

void KeyTranslator::KeyUp(SDL_Scancode sc, std::vector<KeyStroke>& out) {
  hid_.KeyUp(static_cast<std::uint16_t>(sc), out);
}

void KeyTranslator::Text(const char* utf8, std::uint16_t mod, std::vector<KeyStroke>& out) {
  hid_.Text(utf8, HidMods(mod), out);
}

}  // namespace qx
