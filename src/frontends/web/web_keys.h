// The browser's key events to the PC keyboard: KeyboardEvent.code names the key by its place
// (as a HID usage number does, the terms of the common key table in hid_keys.h), and
// KeyboardEvent.key holds the character the user's layout typed with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/frontends/hid_keys.h>
#include <quorvantix/platform/keyboard.h>

namespace qx {

// The modifier flags of a key event, as the page packs them.
enum WebKeyFlag : std::uint8_t {
  kWebCtrl = 1,
  kWebShift = 2,
  kWebAlt = 4,
  kWebAltGraph = 8,  // getModifierState("AltGraph")
  kWebMeta = 16,
};

struct WebKeyEvent {
  bool down = true;        // keydown, else keyup
  std::string code;        // KeyboardEvent.code
  std::string key;         // KeyboardEvent.key: one character, or a name ("Enter", "Dead")
  std::uint8_t flags = 0;  // WebKeyFlag bits
  std::uint8_t locks = 0;  // the lock keys' BIOS flags (bda::kNumLock ...), as the page saw them
};

// The HID usage of the key named `code`; 0 for a name the PC keyboard has no key for.
std::uint16_t WebCodeUsage(std::string_view code);

// The HidMod bits of WebKeyFlag bits. The browser tells Ctrl, Shift and Alt without their side;
// Alt Gr, which some systems send as Ctrl and Alt together, is the right Alt alone.
std::uint8_t WebMods(std::uint8_t flags);

// One key event into the keys the keyboard BIOS would buffer.
void TranslateWebKey(HidKeyTranslator& translator, const WebKeyEvent& e,
                     std::vector<KeyStroke>& out);

}  // namespace qx
