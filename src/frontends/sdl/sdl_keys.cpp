// The table of PC keys by physical position (their BIOS words under Shift, Ctrl and Alt come
// from the front ends' common table), and the pairing of key events with text events.
#include "frontends/sdl/sdl_keys.h"

#include <array>
#include <string>

#include "frontends/key_script.h"
#include "frontends/pc_keys.h"
#include "platform/bda.h"
#include "platform/cp437.h"

namespace qx {

namespace {

enum class Kind {
  kText,    // types a character (from the text event); Ctrl and Alt as with its US character
  kKey,     // a key that types no character of its own
  kKeypad,  // a keypad digit or point: its character when it types one, else the key
};

struct SdlKey {
  SDL_Scancode sdl;
  Kind kind;
  std::uint8_t scan;
  PcKey key = PcKey::kEsc;  // kKey: the key; kKeypad: the key printed under the digit
  char us = 0;              // kText: the US layout's character; kKeypad: the digit
};

constexpr SdlKey Text(SDL_Scancode sc, std::uint8_t scan, char us) {
  return {sc, Kind::kText, scan, PcKey::kEsc, us};
}
constexpr SdlKey Key(SDL_Scancode sc, std::uint8_t scan, PcKey key) {
  return {sc, Kind::kKey, scan, key, 0};
}
constexpr SdlKey Keypad(SDL_Scancode sc, std::uint8_t scan, PcKey key, char digit) {
  return {sc, Kind::kKeypad, scan, key, digit};
}

// The keys by their place: the scan code of the PC key there, and what it is.
constexpr SdlKey kKeys[] = {
    Key(SDL_SCANCODE_ESCAPE, 0x01, PcKey::kEsc),
    Text(SDL_SCANCODE_1, 0x02, '1'),
    Text(SDL_SCANCODE_2, 0x03, '2'),
    Text(SDL_SCANCODE_3, 0x04, '3'),
    Text(SDL_SCANCODE_4, 0x05, '4'),
    Text(SDL_SCANCODE_5, 0x06, '5'),
    Text(SDL_SCANCODE_6, 0x07, '6'),
    Text(SDL_SCANCODE_7, 0x08, '7'),
    Text(SDL_SCANCODE_8, 0x09, '8'),
    Text(SDL_SCANCODE_9, 0x0A, '9'),
    Text(SDL_SCANCODE_0, 0x0B, '0'),
    Text(SDL_SCANCODE_MINUS, 0x0C, '-'),
    Text(SDL_SCANCODE_EQUALS, 0x0D, '='),
    Key(SDL_SCANCODE_BACKSPACE, 0x0E, PcKey::kBackspace),
    Key(SDL_SCANCODE_TAB, 0x0F, PcKey::kTab),
    Text(SDL_SCANCODE_Q, 0x10, 'q'),
    Text(SDL_SCANCODE_W, 0x11, 'w'),
    Text(SDL_SCANCODE_E, 0x12, 'e'),
    Text(SDL_SCANCODE_R, 0x13, 'r'),
    Text(SDL_SCANCODE_T, 0x14, 't'),
    Text(SDL_SCANCODE_Y, 0x15, 'y'),
    Text(SDL_SCANCODE_U, 0x16, 'u'),
    Text(SDL_SCANCODE_I, 0x17, 'i'),
    Text(SDL_SCANCODE_O, 0x18, 'o'),
    Text(SDL_SCANCODE_P, 0x19, 'p'),
    Text(SDL_SCANCODE_LEFTBRACKET, 0x1A, '['),
    Text(SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']'),
    Key(SDL_SCANCODE_RETURN, 0x1C, PcKey::kEnter),
    Text(SDL_SCANCODE_A, 0x1E, 'a'),
    Text(SDL_SCANCODE_S, 0x1F, 's'),
    Text(SDL_SCANCODE_D, 0x20, 'd'),
    Text(SDL_SCANCODE_F, 0x21, 'f'),
    Text(SDL_SCANCODE_G, 0x22, 'g'),
    Text(SDL_SCANCODE_H, 0x23, 'h'),
    Text(SDL_SCANCODE_J, 0x24, 'j'),
    Text(SDL_SCANCODE_K, 0x25, 'k'),
    Text(SDL_SCANCODE_L, 0x26, 'l'),
    Text(SDL_SCANCODE_SEMICOLON, 0x27, ';'),
    Text(SDL_SCANCODE_APOSTROPHE, 0x28, '\''),
    Text(SDL_SCANCODE_GRAVE, 0x29, '`'),
    Text(SDL_SCANCODE_BACKSLASH, 0x2B, '\\'),
    Text(SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0),  // the 102nd key: no US character
    Text(SDL_SCANCODE_Z, 0x2C, 'z'),
    Text(SDL_SCANCODE_X, 0x2D, 'x'),
    Text(SDL_SCANCODE_C, 0x2E, 'c'),
    Text(SDL_SCANCODE_V, 0x2F, 'v'),
    Text(SDL_SCANCODE_B, 0x30, 'b'),
    Text(SDL_SCANCODE_N, 0x31, 'n'),
    Text(SDL_SCANCODE_M, 0x32, 'm'),
    Text(SDL_SCANCODE_COMMA, 0x33, ','),
    Text(SDL_SCANCODE_PERIOD, 0x34, '.'),
    Text(SDL_SCANCODE_SLASH, 0x35, '/'),
    Text(SDL_SCANCODE_SPACE, 0x39, ' '),
    Key(SDL_SCANCODE_F1, 0x3B, PcKey::kF1),
    Key(SDL_SCANCODE_F2, 0x3C, PcKey::kF2),
    Key(SDL_SCANCODE_F3, 0x3D, PcKey::kF3),
    Key(SDL_SCANCODE_F4, 0x3E, PcKey::kF4),
    Key(SDL_SCANCODE_F5, 0x3F, PcKey::kF5),
    Key(SDL_SCANCODE_F6, 0x40, PcKey::kF6),
    Key(SDL_SCANCODE_F7, 0x41, PcKey::kF7),
    Key(SDL_SCANCODE_F8, 0x42, PcKey::kF8),
    Key(SDL_SCANCODE_F9, 0x43, PcKey::kF9),
    Key(SDL_SCANCODE_F10, 0x44, PcKey::kF10),
    Key(SDL_SCANCODE_F11, 0x57, PcKey::kF11),
    Key(SDL_SCANCODE_F12, 0x58, PcKey::kF12),
    // The grey keys: Shift leaves their words alone (the Shift bits tell it).
    Key(SDL_SCANCODE_HOME, 0x47, PcKey::kHome),
    Key(SDL_SCANCODE_UP, 0x48, PcKey::kUp),
    Key(SDL_SCANCODE_PAGEUP, 0x49, PcKey::kPgUp),
    Key(SDL_SCANCODE_LEFT, 0x4B, PcKey::kLeft),
    Key(SDL_SCANCODE_RIGHT, 0x4D, PcKey::kRight),
    Key(SDL_SCANCODE_END, 0x4F, PcKey::kEnd),
    Key(SDL_SCANCODE_DOWN, 0x50, PcKey::kDown),
    Key(SDL_SCANCODE_PAGEDOWN, 0x51, PcKey::kPgDn),
    Key(SDL_SCANCODE_INSERT, 0x52, PcKey::kIns),
    Key(SDL_SCANCODE_DELETE, 0x53, PcKey::kDel),
    // The keypad: digits with Num Lock, else the keys printed under them.
    Keypad(SDL_SCANCODE_KP_7, 0x47, PcKey::kHome, '7'),
    Keypad(SDL_SCANCODE_KP_8, 0x48, PcKey::kUp, '8'),
    Keypad(SDL_SCANCODE_KP_9, 0x49, PcKey::kPgUp, '9'),
    Keypad(SDL_SCANCODE_KP_4, 0x4B, PcKey::kLeft, '4'),
    Keypad(SDL_SCANCODE_KP_5, 0x4C, PcKey::kCenter, '5'),
    Keypad(SDL_SCANCODE_KP_6, 0x4D, PcKey::kRight, '6'),
    Keypad(SDL_SCANCODE_KP_1, 0x4F, PcKey::kEnd, '1'),
    Keypad(SDL_SCANCODE_KP_2, 0x50, PcKey::kDown, '2'),
    Keypad(SDL_SCANCODE_KP_3, 0x51, PcKey::kPgDn, '3'),
    Keypad(SDL_SCANCODE_KP_0, 0x52, PcKey::kIns, '0'),
    Keypad(SDL_SCANCODE_KP_PERIOD, 0x53, PcKey::kDel, '.'),
    Key(SDL_SCANCODE_KP_MINUS, 0x4A, PcKey::kKpMinus),
    Key(SDL_SCANCODE_KP_PLUS, 0x4E, PcKey::kKpPlus),
    Key(SDL_SCANCODE_KP_MULTIPLY, 0x37, PcKey::kKpStar),
    Key(SDL_SCANCODE_KP_DIVIDE, 0x35, PcKey::kKpSlash),
    Key(SDL_SCANCODE_KP_ENTER, 0x1C, PcKey::kKpEnter),
};

const SdlKey* Find(SDL_Scancode sc) {
  for (const SdlKey& k : kKeys) {
    if (k.sdl == sc) return &k;
  }
  return nullptr;
}

// The word the BIOS gives for `k` with only `mods` held: a key's from the key table, a text
// key's as for its US character.
std::optional<std::uint16_t> WordOf(const SdlKey& k, Modifiers mods) {
  std::optional<KeyStroke> s;
  if (k.kind == Kind::kText) {
    if (k.us != 0) s = CharKeyStroke(static_cast<std::uint8_t>(k.us), mods);
  } else {
    s = PcKeyStroke(k.key, mods);
  }
  if (!s) return std::nullopt;
  return s->Word();
}

void Emit(std::optional<std::uint16_t> word, std::uint8_t shift, std::vector<KeyStroke>& out) {
  if (!word) return;  // the BIOS has no code for it
  out.push_back({static_cast<std::uint8_t>(*word >> 8), static_cast<std::uint8_t>(*word), shift});
}

std::optional<unsigned> KeypadDigit(SDL_Scancode sc) {
  const SdlKey* k = Find(sc);
  if (!k || k->kind != Kind::kKeypad || k->us < '0' || k->us > '9') return std::nullopt;
  return static_cast<unsigned>(k->us - '0');
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode sc) {
  const SdlKey* k = Find(sc);
  return k ? k->scan : 0;
}

std::uint8_t ShiftBits(std::uint16_t mod) {
  std::uint8_t bits = 0;
  if (mod & KMOD_LSHIFT) bits |= bda::kLeftShift;
  if (mod & KMOD_RSHIFT) bits |= bda::kRightShift;
  if (mod & KMOD_CTRL) bits |= bda::kCtrl;
  if (mod & KMOD_ALT) bits |= bda::kAlt;
  return bits;
}

void KeyTranslator::KeyDown(SDL_Scancode sc, SDL_Keycode key, std::uint16_t mod,
                            std::vector<KeyStroke>& out) {
  EndOfEvents(out);
  const std::uint8_t shift = ShiftBits(mod);
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool left_alt = (mod & KMOD_LALT) != 0;
  const bool right_alt = (mod & KMOD_RALT) != 0;  // Alt Gr on many layouts
  if (sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT) {
    alt_code_.reset();
    return;
  }
  if ((left_alt || right_alt) && !ctrl) {
    if (const auto d = KeypadDigit(sc)) {
      alt_code_ = alt_code_.value_or(0) * 10 + *d;
      swallow_text_ = true;
      return;
    }
  }
  if (sc == SDL_SCANCODE_PAUSE && ctrl) {  // Ctrl-Break
    out.push_back({0, 0, shift});
    return;
  }
  const SdlKey* k = Find(sc);
  if (!k) return;
  // A key translated here whole may still send text (Space, the keypad): that is not a key.
  swallow_text_ = true;
  if (ctrl) {
    std::optional<std::uint16_t> word = WordOf(*k, {false, false, true});
    // Ctrl with a letter gives the control code of the letter the layout puts there.
    if (k->kind == Kind::kText && key >= 'a' && key <= 'z') {
      word = static_cast<std::uint16_t>(k->scan << 8 | (key - 'a' + 1));
    }
    Emit(word, shift, out);
    return;
  }
  if (left_alt) {
    // Alt with a keypad digit types a code (above); the keypad point gives nothing.
    if (k->kind != Kind::kKeypad) Emit(WordOf(*k, {false, true, false}), shift, out);
    return;
  }
  switch (k->kind) {
    case Kind::kKey:
      Emit(WordOf(*k, {(mod & KMOD_SHIFT) != 0, false, false}), shift, out);
      return;
    case Kind::kKeypad:
      // The desktop knows the Num Lock state best: a keypad key that types text is a digit,
      // one that does not is the key printed under it.
      swallow_text_ = false;
      pending_ = Pending{k->scan, shift, WordOf(*k, {})};
      return;
    case Kind::kText:
      swallow_text_ = false;
      pending_ =
          Pending{k->scan, shift, right_alt ? WordOf(*k, {false, true, false}) : std::nullopt};
      return;
  }
}

void KeyTranslator::KeyUp(SDL_Scancode sc, std::vector<KeyStroke>& out) {
  if ((sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT) && alt_code_) {
    out.push_back({0, static_cast<std::uint8_t>(*alt_code_ & 0xFF), 0});
    alt_code_.reset();
  }
}

void KeyTranslator::Text(const char* utf8, std::uint16_t mod, std::vector<KeyStroke>& out) {
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  const std::string text = utf8;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto glyph = NextUtf8(text, pos);
    if (!glyph) break;
    const auto code = UnicodeToCp437(*glyph);
    if (!code) continue;  // no PC character for it
    KeyStroke k{KeyForChar(*code).scan, *code, ShiftBits(mod)};
    if (pending_) {
      k.scan = pending_->scan;
      k.shift = pending_->shift;
      pending_.reset();
    }
    out.push_back(k);
  }
  pending_.reset();
}

void KeyTranslator::EndOfEvents(std::vector<KeyStroke>& out) {
  if (pending_) Emit(pending_->fallback, pending_->shift, out);
  pending_.reset();
  swallow_text_ = false;
}

}  // namespace qx
