// KeyboardEvent.code values name the keys by their place on a US keyboard, as the HID usage
// table does: this is the one list between the two, and how a browser's key event is fed to the
// common translator.
#include <quorvantix/frontends/web/web_keys.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <quorvantix/frontends/hid_keys.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

struct CodeUsage {
  std::string_view code;
  std::uint16_t usage;
};

// No entry may have usage 0, which WebCodeUsage returns for a name that is not here. The order is
// free, since the search is linear, but a repeated name would only ever give its first usage.
constexpr CodeUsage kCodes[] = {
    {"KeyA", 0x04},
    {"KeyB", 0x05},
    {"KeyC", 0x06},
    {"KeyD", 0x07},
    {"KeyE", 0x08},
    {"KeyF", 0x09},
    {"KeyG", 0x0A},
    {"KeyH", 0x0B},
    {"KeyI", 0x0C},
    {"KeyJ", 0x0D},
    {"KeyK", 0x0E},
    {"KeyL", 0x0F},
    {"KeyM", 0x10},
    {"KeyN", 0x11},
    {"KeyO", 0x12},
    {"KeyP", 0x13},
    {"KeyQ", 0x14},
    {"KeyR", 0x15},
    {"KeyS", 0x16},
    {"KeyT", 0x17},
    {"KeyU", 0x18},
    {"KeyV", 0x19},
    {"KeyW", 0x1A},
    {"KeyX", 0x1B},
    {"KeyY", 0x1C},
    {"KeyZ", 0x1D},
    {"Digit1", 0x1E},
    {"Digit2", 0x1F},
    {"Digit3", 0x20},
    {"Digit4", 0x21},
    {"Digit5", 0x22},
    {"Digit6", 0x23},
    {"Digit7", 0x24},
    {"Digit8", 0x25},
    {"Digit9", 0x26},
    {"Digit0", 0x27},
    {"Enter", 0x28},
    {"Escape", 0x29},
    {"Backspace", 0x2A},
    {"Tab", 0x2B},
    {"Space", 0x2C},
    {"Minus", 0x2D},
    {"Equal", 0x2E},
    {"BracketLeft", 0x2F},
    {"BracketRight", 0x30},
    {"Backslash", 0x31},
    {"Semicolon", 0x33},
    {"Quote", 0x34},
    {"Backquote", 0x35},
    {"Comma", 0x36},
    {"Period", 0x37},
    {"Slash", 0x38},
    {"CapsLock", 0x39},
    {"F1", 0x3A},
    {"F2", 0x3B},
    {"F3", 0x3C},
    {"F4", 0x3D},
    {"F5", 0x3E},
    {"F6", 0x3F},
    {"F7", 0x40},
    {"F8", 0x41},
    {"F9", 0x42},
    {"F10", 0x43},
    {"F11", 0x44},
    {"F12", 0x45},
    {"PrintScreen", 0x46},
    {"ScrollLock", 0x47},
    {"Pause", 0x48},
    {"Insert", 0x49},
    {"Home", 0x4A},
    {"PageUp", 0x4B},
    {"Delete", 0x4C},
    {"End", 0x4D},
    {"PageDown", 0x4E},
    {"ArrowRight", 0x4F},
    {"ArrowLeft", 0x50},
    {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumLock", 0x53},
    {"NumpadDivide", 0x54},
    {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56},
    {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58},
    {"Numpad1", 0x59},
    {"Numpad2", 0x5A},
    {"Numpad3", 0x5B},
    {"Numpad4", 0x5C},
    {"Numpad5", 0x5D},
    {"Numpad6", 0x5E},
    {"Numpad7", 0x5F},
    {"Numpad8", 0x60},
    {"Numpad9", 0x61},
    {"Numpad0", 0x62},
    {"NumpadDecimal", 0x63},
    {"IntlBackslash", 0x64},
    {"ControlLeft", 0xE0},
    {"ShiftLeft", 0xE1},
    {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3},
    {"ControlRight", 0xE4},
    {"ShiftRight", 0xE5},
    {"AltRight", 0xE6},
    {"MetaRight", 0xE7},
};

}  // namespace

// The match is exact and heeds case: "KeyA" gives 0x04, "keya" gives 0.
std::uint16_t WebCodeUsage(std::string_view code) {
  const auto it = std::find_if(std::begin(kCodes), std::end(kCodes),
                               [&](const CodeUsage& c) { return c.code == code; });
  return it == std::end(kCodes) ? 0 : it->usage;
}

std::uint8_t WebMods(std::uint8_t flags) {
  std::uint8_t m = 0;
  // Alt Gr hides the Ctrl and Alt flags that may come with it: flags 13 (Ctrl, Alt and Alt Gr)
  // give the right Alt bit and nothing else, while 5 gives left Ctrl and left Alt.
  if (flags & kWebAltGraph) {
    m |= kHidRightAlt;
  } else {
    if (flags & kWebCtrl) m |= kHidLeftCtrl;
    if (flags & kWebAlt) m |= kHidLeftAlt;
  }
  // Outside the branch above, so Shift and Meta still combine with Alt Gr.
  if (flags & kWebShift) m |= kHidLeftShift;
  if (flags & kWebMeta) m |= kHidLeftGui;
  return m;
}

// Appends to `out` through the translator, which takes the key's place first and then the text it
// typed. The event's lock flags are not read here.
void TranslateWebKey(HidKeyTranslator& translator, const WebKeyEvent& e,
                     std::vector<KeyStroke>& out) {
  const std::uint16_t usage = WebCodeUsage(e.code);
  // An unlisted key is dropped whole, its typed character included.
  if (usage == 0) return;
  // A release needs the key's place alone, so it skips the modifiers and the text.
  if (!e.down) {
    translator.KeyUp(usage, out);
    return;
  }
  const std::uint8_t mods = WebMods(e.flags);
  // A key that typed a character has it alone in `key`; anything longer is a key's name.
  std::size_t pos = 0;
  // NextUtf8 moves `pos` past the character it reads, so the key is a single character when `pos`
  // lands on the end: "a" stops at 1 of 1, but "Enter" at 1 of 5.
  const auto ch = NextUtf8(e.key, pos);
  const bool typed = ch && pos == e.key.size();
  char32_t layout_char = 0;
  // The range test must come before isalpha, which is undefined for values that fit neither
  // unsigned char nor EOF. Both "a" and "A" give 'a'; digits, signs and letters beyond ASCII leave
  // 0.
  if (typed && *ch < 0x80 && std::isalpha(static_cast<int>(*ch))) {
    layout_char = static_cast<char32_t>(std::tolower(static_cast<int>(*ch)));
  }
  translator.KeyDown(usage, layout_char, mods, out);
  // Characters beyond ASCII reach the translator only here, as UTF-8, since layout_char is 0 for
  // them.
  if (typed) translator.Text(e.key.c_str(), mods, out);
}

}  // namespace qx
