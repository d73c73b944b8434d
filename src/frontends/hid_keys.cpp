// The table of PC keys by physical position, in HID usage numbers (their BIOS words under Shift,
// Ctrl and Alt come from the front ends' common table), and the pairing of key events with text
// events.
#include <quorvantix/frontends/hid_keys.h>

#include <array>
#include <string>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/pc_keys.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

enum class Kind {
  kText,    // types a character (from the text event); Ctrl and Alt as with its US character
  kKey,     // a key that types no character of its own
  kKeypad,  // a keypad digit or point: its character when it types one, else the key
};

struct HidKey {
  std::uint16_t usage;
  Kind kind;
  std::uint8_t scan;
  PcKey key = PcKey::kEsc;  // kKey: the key; kKeypad: the key printed under the digit
  char us = 0;              // kText: the US layout's character; kKeypad: the digit
};

constexpr HidKey Text(std::uint16_t usage, std::uint8_t scan, char us) {
  return {usage, Kind::kText, scan, PcKey::kEsc, us};
}
constexpr HidKey Key(std::uint16_t usage, std::uint8_t scan, PcKey key) {
  return {usage, Kind::kKey, scan, key, 0};
}
constexpr HidKey Keypad(std::uint16_t usage, std::uint8_t scan, PcKey key, char digit) {
  return {usage, Kind::kKeypad, scan, key, digit};
}

// The keys by their place (HID usage): the scan code of the PC key there, and what it is.
constexpr HidKey kKeys[] = {
    Key(0x29, 0x01, PcKey::kEsc),
    Text(0x1E, 0x02, '1'),
    Text(0x1F, 0x03, '2'),
    Text(0x20, 0x04, '3'),
    Text(0x21, 0x05, '4'),
    Text(0x22, 0x06, '5'),
    Text(0x23, 0x07, '6'),
    Text(0x24, 0x08, '7'),
    Text(0x25, 0x09, '8'),
    Text(0x26, 0x0A, '9'),
    Text(0x27, 0x0B, '0'),
    Text(0x2D, 0x0C, '-'),
    Text(0x2E, 0x0D, '='),
    Key(0x2A, 0x0E, PcKey::kBackspace),
    Key(0x2B, 0x0F, PcKey::kTab),
    Text(0x14, 0x10, 'q'),
    Text(0x1A, 0x11, 'w'),
    Text(0x08, 0x12, 'e'),
    Text(0x15, 0x13, 'r'),
    Text(0x17, 0x14, 't'),
    Text(0x1C, 0x15, 'y'),
    Text(0x18, 0x16, 'u'),
    Text(0x0C, 0x17, 'i'),
    Text(0x12, 0x18, 'o'),
    Text(0x13, 0x19, 'p'),
    Text(0x2F, 0x1A, '['),
    Text(0x30, 0x1B, ']'),
    Key(0x28, 0x1C, PcKey::kEnter),
    Text(0x04, 0x1E, 'a'),
    Text(0x16, 0x1F, 's'),
    Text(0x07, 0x20, 'd'),
    Text(0x09, 0x21, 'f'),
    Text(0x0A, 0x22, 'g'),
    Text(0x0B, 0x23, 'h'),
    Text(0x0D, 0x24, 'j'),
    Text(0x0E, 0x25, 'k'),
    Text(0x0F, 0x26, 'l'),
    Text(0x33, 0x27, ';'),
    Text(0x34, 0x28, '\''),
    Text(0x35, 0x29, '`'),
    Text(0x31, 0x2B, '\\'),
    Text(0x64, 0x56, 0),  // the 102nd key: no US character
    Text(0x1D, 0x2C, 'z'),
    Text(0x1B, 0x2D, 'x'),
    Text(0x06, 0x2E, 'c'),
    Text(0x19, 0x2F, 'v'),
    Text(0x05, 0x30, 'b'),
    Text(0x11, 0x31, 'n'),
    Text(0x10, 0x32, 'm'),
    Text(0x36, 0x33, ','),
    Text(0x37, 0x34, '.'),
    Text(0x38, 0x35, '/'),
    Text(0x2C, 0x39, ' '),
    Key(0x3A, 0x3B, PcKey::kF1),
    Key(0x3B, 0x3C, PcKey::kF2),
    Key(0x3C, 0x3D, PcKey::kF3),
    Key(0x3D, 0x3E, PcKey::kF4),
    Key(0x3E, 0x3F, PcKey::kF5),
    Key(0x3F, 0x40, PcKey::kF6),
    Key(0x40, 0x41, PcKey::kF7),
    Key(0x41, 0x42, PcKey::kF8),
    Key(0x42, 0x43, PcKey::kF9),
    Key(0x43, 0x44, PcKey::kF10),
    Key(0x44, 0x57, PcKey::kF11),
    Key(0x45, 0x58, PcKey::kF12),
    // The grey keys: Shift leaves their words alone (the Shift bits tell it).
    Key(0x4A, 0x47, PcKey::kHome),
    Key(0x52, 0x48, PcKey::kUp),
    Key(0x4B, 0x49, PcKey::kPgUp),
    Key(0x50, 0x4B, PcKey::kLeft),
    Key(0x4F, 0x4D, PcKey::kRight),
    Key(0x4D, 0x4F, PcKey::kEnd),
    Key(0x51, 0x50, PcKey::kDown),
    Key(0x4E, 0x51, PcKey::kPgDn),
    Key(0x49, 0x52, PcKey::kIns),
    Key(0x4C, 0x53, PcKey::kDel),
    // The keypad: digits with Num Lock, else the keys printed under them.
    Keypad(0x5F, 0x47, PcKey::kHome, '7'),
    Keypad(0x60, 0x48, PcKey::kUp, '8'),
    Keypad(0x61, 0x49, PcKey::kPgUp, '9'),
    Keypad(0x5C, 0x4B, PcKey::kLeft, '4'),
    Keypad(0x5D, 0x4C, PcKey::kCenter, '5'),
    Keypad(0x5E, 0x4D, PcKey::kRight, '6'),
    Keypad(0x59, 0x4F, PcKey::kEnd, '1'),
    Keypad(0x5A, 0x50, PcKey::kDown, '2'),
    Keypad(0x5B, 0x51, PcKey::kPgDn, '3'),
    Keypad(0x62, 0x52, PcKey::kIns, '0'),
    Keypad(0x63, 0x53, PcKey::kDel, '.'),
    Key(0x56, 0x4A, PcKey::kKpMinus),
    Key(0x57, 0x4E, PcKey::kKpPlus),
    Key(0x55, 0x37, PcKey::kKpStar),
    Key(0x54, 0x35, PcKey::kKpSlash),
    Key(0x58, 0x1C, PcKey::kKpEnter),
};

const HidKey* Find(std::uint16_t usage) {
  for (const HidKey& k : kKeys) {
    if (k.usage == usage) return &k;
  }
  return nullptr;
}

// The word the BIOS gives for `k` with only `mods` held: a key's from the key table, a text
// key's as for its US character.
std::optional<std::uint16_t> WordOf(const HidKey& k, Modifiers mods) {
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

std::optional<unsigned> KeypadDigit(std::uint16_t usage) {
  const HidKey* k = Find(usage);
  if (!k || k->kind != Kind::kKeypad || k->us < '0' || k->us > '9') return std::nullopt;
  return static_cast<unsigned>(k->us - '0');
}

}  // namespace

std::uint8_t HidPcScanCode(std::uint16_t usage) {
  const HidKey* k = Find(usage);
  return k ? k->scan : 0;
}

std::uint8_t HidShiftBits(std::uint8_t mods) {
  std::uint8_t bits = 0;
  if (mods & kHidLeftShift) bits |= bda::kLeftShift;
  if (mods & kHidRightShift) bits |= bda::kRightShift;
  if (mods & (kHidLeftCtrl | kHidRightCtrl)) bits |= bda::kCtrl;
  if (mods & (kHidLeftAlt | kHidRightAlt)) bits |= bda::kAlt;
  return bits;
}

void HidKeyTranslator::KeyDown(std::uint16_t usage, char32_t layout_char, std::uint8_t mods,
                               std::vector<KeyStroke>& out) {
  EndOfEvents(out);
  const std::uint8_t shift = HidShiftBits(mods);
  const bool ctrl = (mods & (kHidLeftCtrl | kHidRightCtrl)) != 0;
  const bool left_alt = (mods & kHidLeftAlt) != 0;
  const bool right_alt = (mods & kHidRightAlt) != 0;  // Alt Gr on many layouts
  if (usage == hid::kLeftAlt || usage == hid::kRightAlt) {
    alt_code_.reset();
    return;
  }
  if ((left_alt || right_alt) && !ctrl) {
    if (const auto d = KeypadDigit(usage)) {
      alt_code_ = alt_code_.value_or(0) * 10 + *d;
      swallow_text_ = true;
      return;
    }
  }
  if (usage == hid::kPause && ctrl) {  // Ctrl-Break
    out.push_back({0, 0, shift});
    return;
  }
  const HidKey* k = Find(usage);
  if (!k) return;
  // A key translated here whole may still send text (Space, the keypad): that is not a key.
  swallow_text_ = true;
  if (ctrl) {
    std::optional<std::uint16_t> word = WordOf(*k, {false, false, true});
    // Ctrl with a letter gives the control code of the letter the layout puts there.
    if (k->kind == Kind::kText && layout_char >= U'a' && layout_char <= U'z') {
      word = static_cast<std::uint16_t>(k->scan << 8 | (layout_char - U'a' + 1));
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
      Emit(WordOf(*k, {(mods & (kHidLeftShift | kHidRightShift)) != 0, false, false}), shift, out);
      return;
    case Kind::kKeypad:
      // The system knows the Num Lock state best: a keypad key that types text is a digit,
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

void HidKeyTranslator::KeyUp(std::uint16_t usage, std::vector<KeyStroke>& out) {
  if ((usage == hid::kLeftAlt || usage == hid::kRightAlt) && alt_code_) {
    out.push_back({0, static_cast<std::uint8_t>(*alt_code_ & 0xFF), 0});
    alt_code_.reset();
  }
}

void HidKeyTranslator::Text(const char* utf8, std::uint8_t mods, std::vector<KeyStroke>& out) {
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
    KeyStroke k{KeyForChar(*code).scan, *code, HidShiftBits(mods)};
    if (pending_) {
      k.scan = pending_->scan;
      k.shift = pending_->shift;
      pending_.reset();
    }
    out.push_back(k);
  }
  pending_.reset();
}

void HidKeyTranslator::EndOfEvents(std::vector<KeyStroke>& out) {
  if (pending_) Emit(pending_->fallback, pending_->shift, out);
  pending_.reset();
  swallow_text_ = false;
}

}  // namespace qx
