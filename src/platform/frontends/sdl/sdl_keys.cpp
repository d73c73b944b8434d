// The table of PC keys by physical position, with the BIOS words of each under Shift, Ctrl and
// Alt, and the pairing of key events with text events.
#include "platform/frontends/sdl/sdl_keys.h"

#include <array>
#include <string>

#include "platform/bda.h"
#include "platform/cp437.h"
#include "platform/frontends/key_script.h"

namespace qx {

namespace {

// Marks a combination that has no BIOS word; Emit drops it. The zeros in the plain and shift
// columns of the text rows are something else: KeyDown does not read them, as those characters
// come from the text event.
constexpr std::uint16_t kNone = 0xFFFF;

// Decides what KeyDown does when neither Ctrl nor the left Alt is held: a kKey row is emitted at
// once, the other two wait in pending_ for their text.
enum class Kind {
  kText,    // types a character (from the text event); Ctrl and Alt words from the table
  kKey,     // a key whose words all come from the table
  kKeypad,  // a keypad digit or point: its character when it types one, else the key
};

// One physical key. The high byte of a word need not equal scan: F1 has scan 0x3B, but Shift-F1 is
// 0x5400. The scan field itself is what gets paired with a character that arrives as text.
struct PcKey {
  SDL_Scancode sdl;
  Kind kind;
  std::uint8_t scan;
  std::uint16_t plain, shift, ctrl, alt;  // BIOS words (scan << 8 | character)
  // Zero for keys outside the keypad. The point has '.' here, so a value in this field does not by
  // itself mean a digit.
  char digit = 0;                         // keypad: the character with Num Lock
};

// Words of the keyboard BIOS (read with INT 16h function 0), with the enhanced keyboard's
// F11, F12 and Alt/Ctrl combinations of the grey keys.
constexpr PcKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Kind::kKey, 0x01, 0x011B, 0x011B, 0x011B, 0x0100},
    {SDL_SCANCODE_1, Kind::kText, 0x02, 0, 0, kNone, 0x7800},
    {SDL_SCANCODE_2, Kind::kText, 0x03, 0, 0, 0x0300, 0x7900},
    {SDL_SCANCODE_3, Kind::kText, 0x04, 0, 0, kNone, 0x7A00},
    {SDL_SCANCODE_4, Kind::kText, 0x05, 0, 0, kNone, 0x7B00},
    {SDL_SCANCODE_5, Kind::kText, 0x06, 0, 0, kNone, 0x7C00},
    {SDL_SCANCODE_6, Kind::kText, 0x07, 0, 0, 0x071E, 0x7D00},
    {SDL_SCANCODE_7, Kind::kText, 0x08, 0, 0, kNone, 0x7E00},
    {SDL_SCANCODE_8, Kind::kText, 0x09, 0, 0, kNone, 0x7F00},
    {SDL_SCANCODE_9, Kind::kText, 0x0A, 0, 0, kNone, 0x8000},
    {SDL_SCANCODE_0, Kind::kText, 0x0B, 0, 0, kNone, 0x8100},
    {SDL_SCANCODE_MINUS, Kind::kText, 0x0C, 0, 0, 0x0C1F, 0x8200},
    {SDL_SCANCODE_EQUALS, Kind::kText, 0x0D, 0, 0, kNone, 0x8300},
    {SDL_SCANCODE_BACKSPACE, Kind::kKey, 0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {SDL_SCANCODE_TAB, Kind::kKey, 0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {SDL_SCANCODE_Q, Kind::kText, 0x10, 0, 0, 0x1011, 0x1000},
    {SDL_SCANCODE_W, Kind::kText, 0x11, 0, 0, 0x1117, 0x1100},
    {SDL_SCANCODE_E, Kind::kText, 0x12, 0, 0, 0x1205, 0x1200},
    {SDL_SCANCODE_R, Kind::kText, 0x13, 0, 0, 0x1312, 0x1300},
    {SDL_SCANCODE_T, Kind::kText, 0x14, 0, 0, 0x1414, 0x1400},
    {SDL_SCANCODE_Y, Kind::kText, 0x15, 0, 0, 0x1519, 0x1500},
    {SDL_SCANCODE_U, Kind::kText, 0x16, 0, 0, 0x1615, 0x1600},
    {SDL_SCANCODE_I, Kind::kText, 0x17, 0, 0, 0x1709, 0x1700},
    {SDL_SCANCODE_O, Kind::kText, 0x18, 0, 0, 0x180F, 0x1800},
    {SDL_SCANCODE_P, Kind::kText, 0x19, 0, 0, 0x1910, 0x1900},
    {SDL_SCANCODE_LEFTBRACKET, Kind::kText, 0x1A, 0, 0, 0x1A1B, 0x1A00},
    {SDL_SCANCODE_RIGHTBRACKET, Kind::kText, 0x1B, 0, 0, 0x1B1D, 0x1B00},
    {SDL_SCANCODE_RETURN, Kind::kKey, 0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {SDL_SCANCODE_A, Kind::kText, 0x1E, 0, 0, 0x1E01, 0x1E00},
    {SDL_SCANCODE_S, Kind::kText, 0x1F, 0, 0, 0x1F13, 0x1F00},
    {SDL_SCANCODE_D, Kind::kText, 0x20, 0, 0, 0x2004, 0x2000},
    {SDL_SCANCODE_F, Kind::kText, 0x21, 0, 0, 0x2106, 0x2100},
    {SDL_SCANCODE_G, Kind::kText, 0x22, 0, 0, 0x2207, 0x2200},
    {SDL_SCANCODE_H, Kind::kText, 0x23, 0, 0, 0x2308, 0x2300},
    {SDL_SCANCODE_J, Kind::kText, 0x24, 0, 0, 0x240A, 0x2400},
    {SDL_SCANCODE_K, Kind::kText, 0x25, 0, 0, 0x250B, 0x2500},
    {SDL_SCANCODE_L, Kind::kText, 0x26, 0, 0, 0x260C, 0x2600},
    {SDL_SCANCODE_SEMICOLON, Kind::kText, 0x27, 0, 0, kNone, 0x2700},
    {SDL_SCANCODE_APOSTROPHE, Kind::kText, 0x28, 0, 0, kNone, 0x2800},
    {SDL_SCANCODE_GRAVE, Kind::kText, 0x29, 0, 0, kNone, 0x2900},
    {SDL_SCANCODE_BACKSLASH, Kind::kText, 0x2B, 0, 0, 0x2B1C, 0x2B00},
    {SDL_SCANCODE_NONUSBACKSLASH, Kind::kText, 0x56, 0, 0, kNone, kNone},
    {SDL_SCANCODE_Z, Kind::kText, 0x2C, 0, 0, 0x2C1A, 0x2C00},
    {SDL_SCANCODE_X, Kind::kText, 0x2D, 0, 0, 0x2D18, 0x2D00},
    {SDL_SCANCODE_C, Kind::kText, 0x2E, 0, 0, 0x2E03, 0x2E00},
    {SDL_SCANCODE_V, Kind::kText, 0x2F, 0, 0, 0x2F16, 0x2F00},
    {SDL_SCANCODE_B, Kind::kText, 0x30, 0, 0, 0x3002, 0x3000},
    {SDL_SCANCODE_N, Kind::kText, 0x31, 0, 0, 0x310E, 0x3100},
    {SDL_SCANCODE_M, Kind::kText, 0x32, 0, 0, 0x320D, 0x3200},
    {SDL_SCANCODE_COMMA, Kind::kText, 0x33, 0, 0, kNone, 0x3300},
    {SDL_SCANCODE_PERIOD, Kind::kText, 0x34, 0, 0, kNone, 0x3400},
    {SDL_SCANCODE_SLASH, Kind::kText, 0x35, 0, 0, kNone, 0x3500},
    {SDL_SCANCODE_SPACE, Kind::kText, 0x39, 0, 0, 0x3920, 0x3920},
    {SDL_SCANCODE_F1, Kind::kKey, 0x3B, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {SDL_SCANCODE_F2, Kind::kKey, 0x3C, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {SDL_SCANCODE_F3, Kind::kKey, 0x3D, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {SDL_SCANCODE_F4, Kind::kKey, 0x3E, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {SDL_SCANCODE_F5, Kind::kKey, 0x3F, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {SDL_SCANCODE_F6, Kind::kKey, 0x40, 0x4000, 0x5900, 0x6300, 0x6D00},
    {SDL_SCANCODE_F7, Kind::kKey, 0x41, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {SDL_SCANCODE_F8, Kind::kKey, 0x42, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {SDL_SCANCODE_F9, Kind::kKey, 0x43, 0x4300, 0x5C00, 0x6600, 0x7000},
    {SDL_SCANCODE_F10, Kind::kKey, 0x44, 0x4400, 0x5D00, 0x6700, 0x7100},
    {SDL_SCANCODE_F11, Kind::kKey, 0x57, 0x8500, 0x8700, 0x8900, 0x8B00},
    {SDL_SCANCODE_F12, Kind::kKey, 0x58, 0x8600, 0x8800, 0x8A00, 0x8C00},
    // The grey keys: Shift leaves their words alone (the Shift bits tell it).
    {SDL_SCANCODE_HOME, Kind::kKey, 0x47, 0x4700, 0x4700, 0x7700, 0x9700},
    {SDL_SCANCODE_UP, Kind::kKey, 0x48, 0x4800, 0x4800, 0x8D00, 0x9800},
    {SDL_SCANCODE_PAGEUP, Kind::kKey, 0x49, 0x4900, 0x4900, 0x8400, 0x9900},
    {SDL_SCANCODE_LEFT, Kind::kKey, 0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {SDL_SCANCODE_RIGHT, Kind::kKey, 0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {SDL_SCANCODE_END, Kind::kKey, 0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {SDL_SCANCODE_DOWN, Kind::kKey, 0x50, 0x5000, 0x5000, 0x9100, 0xA000},
    {SDL_SCANCODE_PAGEDOWN, Kind::kKey, 0x51, 0x5100, 0x5100, 0x7600, 0xA100},
    {SDL_SCANCODE_INSERT, Kind::kKey, 0x52, 0x5200, 0x5200, 0x9200, 0xA200},
    {SDL_SCANCODE_DELETE, Kind::kKey, 0x53, 0x5300, 0x5300, 0x9300, 0xA300},
    // The keypad: digits with Num Lock, else the keys printed under them.
    {SDL_SCANCODE_KP_7, Kind::kKeypad, 0x47, 0x4700, 0x4737, 0x7700, kNone, '7'},
    {SDL_SCANCODE_KP_8, Kind::kKeypad, 0x48, 0x4800, 0x4838, 0x8D00, kNone, '8'},
    {SDL_SCANCODE_KP_9, Kind::kKeypad, 0x49, 0x4900, 0x4939, 0x8400, kNone, '9'},
    {SDL_SCANCODE_KP_4, Kind::kKeypad, 0x4B, 0x4B00, 0x4B34, 0x7300, kNone, '4'},
    {SDL_SCANCODE_KP_5, Kind::kKeypad, 0x4C, kNone, 0x4C35, 0x8F00, kNone, '5'},
    {SDL_SCANCODE_KP_6, Kind::kKeypad, 0x4D, 0x4D00, 0x4D36, 0x7400, kNone, '6'},
    {SDL_SCANCODE_KP_1, Kind::kKeypad, 0x4F, 0x4F00, 0x4F31, 0x7500, kNone, '1'},
    {SDL_SCANCODE_KP_2, Kind::kKeypad, 0x50, 0x5000, 0x5032, 0x9100, kNone, '2'},
    {SDL_SCANCODE_KP_3, Kind::kKeypad, 0x51, 0x5100, 0x5133, 0x7600, kNone, '3'},
    {SDL_SCANCODE_KP_0, Kind::kKeypad, 0x52, 0x5200, 0x5230, 0x9200, kNone, '0'},
    {SDL_SCANCODE_KP_PERIOD, Kind::kKeypad, 0x53, 0x5300, 0x532E, 0x9300, kNone, '.'},
    {SDL_SCANCODE_KP_MINUS, Kind::kKey, 0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {SDL_SCANCODE_KP_PLUS, Kind::kKey, 0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {SDL_SCANCODE_KP_MULTIPLY, Kind::kKey, 0x37, 0x372A, 0x372A, 0x9600, 0x3700},
    {SDL_SCANCODE_KP_DIVIDE, Kind::kKey, 0x35, 0x352F, 0x352F, 0x9500, 0xA400},
    {SDL_SCANCODE_KP_ENTER, Kind::kKey, 0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
};

// Gives null for a key without a row, such as Shift or Caps Lock, so callers must test the result.
const PcKey* Find(SDL_Scancode sc) {
  for (const PcKey& k : kKeys) {
    if (k.sdl == sc) return &k;
  }
  return nullptr;
}

// Splits a word into scan code and character: 0x1E01 (Ctrl-A) becomes scan 0x1E, character 0x01.
void Emit(std::uint16_t word, std::uint8_t shift, std::vector<KeyStroke>& out) {
  if (word == kNone) return;  // the BIOS has no code for it
  out.push_back({static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word), shift});
}

// The value 0 to 9 of a keypad digit. The range test keeps the keypad point out, which would
// otherwise be counted into an Alt code.
std::optional<unsigned> KeypadDigit(SDL_Scancode sc) {
  const PcKey* k = Find(sc);
  if (!k || k->kind != Kind::kKeypad || k->digit < '0' || k->digit > '9') return std::nullopt;
  return static_cast<unsigned>(k->digit - '0');
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode sc) {
  const PcKey* k = Find(sc);
  return k ? k->scan : 0;
}

// The two Shift keys have a bit each, while either Ctrl sets the one Ctrl bit and either Alt the
// one Alt bit.
std::uint8_t ShiftBits(std::uint16_t mod) {
  std::uint8_t bits = 0;
  if (mod & KMOD_LSHIFT) bits |= bda::kLeftShift;
  if (mod & KMOD_RSHIFT) bits |= bda::kRightShift;
  if (mod & KMOD_CTRL) bits |= bda::kCtrl;
  if (mod & KMOD_ALT) bits |= bda::kAlt;
  return bits;
}

// Strokes fixed by the table go out at once. A key that may type a character is parked in
// pending_, and the Text that follows completes it; if none follows, EndOfEvents emits its
// fallback.
void KeyTranslator::KeyDown(SDL_Scancode sc, SDL_Keycode key, std::uint16_t mod,
                            std::vector<KeyStroke>& out) {
  // A key still pending here got no text before this next press, so its fallback has to go out
  // first to keep the strokes in the order typed.
  EndOfEvents(out);
  const std::uint8_t shift = ShiftBits(mod);
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // The two Alts are kept apart because Alt Gr is used to type characters: the left one takes the
  // table's word straight away, the right one gives text the first chance.
  const bool left_alt = (mod & KMOD_LALT) != 0;
  const bool right_alt = (mod & KMOD_RALT) != 0;  // Alt Gr on many layouts
  if (sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT) {
    // A fresh press of Alt starts a new code, dropping digits left over from an unfinished one.
    alt_code_.reset();
    return;
  }
  // With Ctrl held as well, keypad digits are not collected and fall through to their Ctrl words.
  if ((left_alt || right_alt) && !ctrl) {
    if (const auto d = KeypadDigit(sc)) {
      // Appends a decimal digit: 1, 3, 0 typed in turn give 1, 13, 130. The stroke is sent by
      // KeyUp when Alt is released.
      alt_code_ = alt_code_.value_or(0) * 10 + *d;
      swallow_text_ = true;
      return;
    }
  }
  // Tested before the table lookup, since Pause has no row there; it is passed on as scan 0,
  // character 0.
  if (sc == SDL_SCANCODE_PAUSE && ctrl) {  // Ctrl-Break
    out.push_back({0, 0, shift});
    return;
  }
  const PcKey* k = Find(sc);
  // EndOfEvents has cleared swallow_text_, so text sent by a key without a row still gets through,
  // with a scan code found from its character.
  if (!k) return;
  // A key translated here whole may still send text (Space, the keypad): that is not a key.
  swallow_text_ = true;
  // Ctrl is tested before Alt, so a key pressed with both gets its Ctrl word.
  if (ctrl) {
    std::uint16_t word = k->ctrl;
    // Ctrl with a letter gives the control code of the letter the layout puts there.
    if (k->kind == Kind::kText && key >= 'a' && key <= 'z') {
      // On a French layout the key in the Q position sends 'a': scan 0x10 and 'a' - 'a' + 1 = 1
      // make 0x1001, not the table's 0x1011.
      word = static_cast<std::uint16_t>(k->scan << 8 | (key - 'a' + 1));
    }
    Emit(word, shift, out);
    return;
  }
  if (left_alt) {
    Emit(k->alt, shift, out);
    return;
  }
  switch (k->kind) {
    case Kind::kKey:
      Emit((mod & KMOD_SHIFT) ? k->shift : k->plain, shift, out);
      return;
    case Kind::kKeypad:
      // The desktop knows the Num Lock state best: a keypad key that types text is a digit,
      // one that does not is the key printed under it.
      swallow_text_ = false;
      // The fallback is the unshifted word: keypad 7 gives 0x47 with '7' if text comes, else
      // 0x4700 (Home). Keypad 5 has no plain word, so without text it gives nothing.
      pending_ =
          Pending{k->scan, shift, k->plain == kNone ? std::nullopt : std::optional(k->plain)};
      return;
    case Kind::kText:
      swallow_text_ = false;
      // Without Alt Gr there is no fallback, so a dead key that types nothing yet yields no
      // stroke. Alt Gr with Q yields 0x1000 if the layout puts no character there.
      pending_ = Pending{k->scan, shift, right_alt ? std::optional(k->alt) : std::nullopt};
      return;
  }
}

// Releasing Alt finishes a code typed on the keypad. It goes out with scan 0 and only its low
// byte: 321 becomes 65, 'A'. With no digits typed alt_code_ is empty and nothing is sent.
void KeyTranslator::KeyUp(SDL_Scancode sc, std::vector<KeyStroke>& out) {
  if ((sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT) && alt_code_) {
    out.push_back({0, static_cast<std::uint8_t>(*alt_code_ & 0xFF), 0});
    alt_code_.reset();
  }
}

void KeyTranslator::Text(const char* utf8, std::uint16_t mod, std::vector<KeyStroke>& out) {
  // The flag covers a single text event, the one belonging to the key already handled in KeyDown.
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  const std::string text = utf8;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto glyph = NextUtf8(text, pos);
    // The loop relies on this call to move pos forward; nothing else here does, not even on the
    // path that skips a character.
    if (!glyph) break;
    const auto code = UnicodeToCp437(*glyph);
    if (!code) continue;  // no PC character for it
    KeyStroke k{KeyForChar(*code).scan, *code, ShiftBits(mod)};
    // Only the first character takes the scan code and Shift state noted at the key press. Further
    // ones in the same text keep the scan looked up from the character.
    if (pending_) {
      k.scan = pending_->scan;
      k.shift = pending_->shift;
      pending_.reset();
    }
    out.push_back(k);
  }
  // Also reached when no character had a PC form. The key did type text, so its fallback must not
  // be emitted later.
  pending_.reset();
}

// Called before each key press and by the window's pump once the event queue is empty, so a
// pending key does not outlive its batch of events. Clearing swallow_text_ keeps a key that sent
// no text from eating that of a later one.
void KeyTranslator::EndOfEvents(std::vector<KeyStroke>& out) {
  if (pending_ && pending_->fallback) Emit(*pending_->fallback, pending_->shift, out);
  pending_.reset();
  swallow_text_ = false;
}

}  // namespace qx
