// The PC keyboard in the window: physical keys to scan codes, SDL's key and text events to the
// words the keyboard BIOS buffers, checked against the key script's names where they meet.
#ifdef QX_HAVE_SDL2

#include <quorvantix/frontends/sdl/sdl_keys.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/bda.h>

namespace qx {
namespace {

TEST(PcScanCode, KeysByTheirPlaceOnTheKeyboard) {
  const std::pair<SDL_Scancode, std::uint8_t> kCases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_M, 0x32},      {SDL_SCANCODE_SLASH, 0x35},  {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_KP_7, 0x47},   {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_GRAVE, 0x29},
      {SDL_SCANCODE_LGUI, 0x00},
  };
  for (const auto& [sc, scan] : kCases) EXPECT_EQ(PcScanCode(sc), scan) << SDL_GetScancodeName(sc);
}

// One typed key: the key event and, for keys that type text, the text SDL sends after it.
struct Typed {
  SDL_Scancode sc;
  SDL_Keycode key;
  std::uint16_t mod;
  const char* text;  // nullptr: no text event
};

std::vector<KeyStroke> Type(KeyTranslator& t, const std::vector<Typed>& typed) {
  std::vector<KeyStroke> out;
  for (const Typed& k : typed) {
    t.KeyDown(k.sc, k.key, k.mod, out);
    if (k.text) t.Text(k.text, k.mod, out);
    t.KeyUp(k.sc, out);
  }
  t.EndOfEvents(out);
  return out;
}

TEST(KeyTranslator, GivesTheKeysOfTheKeyScriptNames) {
  struct Case {
    const char* name;
    Typed typed;
  };
  const Case kCases[] = {
      {"Esc", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr}},
      {"Enter", {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "\r"}},
      {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB, 0, nullptr}},
      {"ShiftTab", {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, nullptr}},
      {"Backspace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, nullptr}},
      {"Space", {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " "}},
      {"Up", {SDL_SCANCODE_UP, SDLK_UP, 0, nullptr}},
      {"PgDn", {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, nullptr}},
      {"Ins", {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, nullptr}},
      {"F1", {SDL_SCANCODE_F1, SDLK_F1, 0, nullptr}},
      {"F10", {SDL_SCANCODE_F10, SDLK_F10, 0, nullptr}},
      {"ShiftF1", {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, nullptr}},
      {"ShiftUp", {SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, nullptr}},
      {"ShiftDown", {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LSHIFT, nullptr}},
      {"ShiftLeft", {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, nullptr}},
      {"ShiftRight", {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, nullptr}},
      {"CtrlC", {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, nullptr}},
      {"CtrlEnd", {SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, nullptr}},
      {"CtrlHome", {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, nullptr}},
      {"AltHome", {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LALT, nullptr}},
      {"AltX", {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, nullptr}},
      {"CtrlBreak", {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, nullptr}},
      {"KP8", {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8"}},
      {"KP0", {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, "0"}},
  };
  for (const Case& c : kCases) {
    KeyTranslator t;
    const auto keys = Type(t, {c.typed});
    ASSERT_EQ(keys.size(), 1u) << c.name;
    EXPECT_EQ(keys[0], NamedKey(c.name)->key) << c.name;
  }
}

TEST(KeyTranslator, TextKeysTakeTheirCharacterFromTheTextEvent) {
  KeyTranslator t;
  // A German layout: the key right of 0 types "ß" (E1h in code page 437) at scan code 0Ch; Z
  // and Y are swapped, and the scan code stays the key's place.
  const auto keys = Type(t, {{SDL_SCANCODE_MINUS, 0xDF, 0, "\xC3\x9F"},
                             {SDL_SCANCODE_Y, 'z', 0, "z"},
                             {SDL_SCANCODE_A, 'a', KMOD_RSHIFT, "A"},
                             {SDL_SCANCODE_5, '5', 0, "5"}});
  const std::vector<KeyStroke> want{
      {0x0C, 0xE1, 0}, {0x15, 'z', 0}, {0x1E, 'A', bda::kRightShift}, {0x06, '5', 0}};
  EXPECT_EQ(keys, want);
}

TEST(KeyTranslator, CtrlAndAltCombinations) {
  KeyTranslator t;
  const auto keys = Type(t, {{SDL_SCANCODE_Q, 'a', KMOD_LCTRL, nullptr},  // AZERTY: Ctrl-A
                             {SDL_SCANCODE_2, '2', KMOD_LCTRL, nullptr},
                             {SDL_SCANCODE_1, '1', KMOD_LALT, nullptr},
                             {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL, nullptr},
                             {SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, nullptr},
                             {SDL_SCANCODE_SPACE, ' ', KMOD_LCTRL, " "},
                             {SDL_SCANCODE_SEMICOLON, ';', KMOD_LCTRL, nullptr}});  // none
  const std::vector<KeyStroke> want{{0x10, 0x01, bda::kCtrl}, {0x03, 0x00, bda::kCtrl},
                                    {0x78, 0x00, bda::kAlt},  {0x73, 0x00, bda::kCtrl},
                                    {0x8C, 0x00, bda::kAlt},  {0x39, 0x20, bda::kCtrl}};
  EXPECT_EQ(keys, want);
}

TEST(KeyTranslator, KeypadFollowsNumLockAndShift) {
  KeyTranslator t;
  const auto keys = Type(t, {{SDL_SCANCODE_KP_8, SDLK_KP_8, 0, nullptr},
                             {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8"},
                             {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, nullptr},
                             {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, "8"},
                             {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, nullptr},
                             {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, "-"},
                             {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, "/"},
                             {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LCTRL, nullptr},
                             {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, nullptr}});
  // Keypad Enter and / carry the scan codes of Enter and /, as INT 16h function 00h gives them.
  const std::vector<KeyStroke> want{{0x48, 0, 0},
                                    {0x48, '8', 0},
                                    {0x48, 0, bda::kLeftShift},
                                    {0x48, '8', bda::kLeftShift},
                                    {0x1C, 0x0D, 0},
                                    {0x4A, '-', 0},
                                    {0x35, '/', 0},
                                    {0x77, 0, bda::kCtrl},
                                    {0x4C, 0, 0}};
  EXPECT_EQ(keys, want);
}

TEST(KeyTranslator, AltAndKeypadDigitsTypeACode) {
  KeyTranslator t;
  std::vector<KeyStroke> out;
  t.KeyDown(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, out);
  for (const SDL_Scancode d : {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_4}) {
    t.KeyDown(d, SDLK_KP_0, KMOD_LALT | KMOD_NUM, out);
    t.KeyUp(d, out);
  }
  EXPECT_TRUE(out.empty());
  t.KeyUp(SDL_SCANCODE_LALT, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (KeyStroke{0, 254, 0}));
  // Alt alone types nothing.
  out.clear();
  t.KeyDown(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, out);
  t.KeyUp(SDL_SCANCODE_LALT, out);
  EXPECT_TRUE(out.empty());
}

TEST(KeyTranslator, DeadKeysComposedTextAndAltGr) {
  KeyTranslator t;
  std::vector<KeyStroke> out;
  // A dead accent types nothing by itself; the composed letter comes with the next key.
  t.KeyDown(SDL_SCANCODE_LEFTBRACKET, '^', 0, out);
  t.EndOfEvents(out);
  t.KeyDown(SDL_SCANCODE_E, 'e', 0, out);
  t.Text("\xC3\xAA", 0, out);  // ê, 88h
  // Text from an input method, with no key: each character with its US key's scan code.
  t.Text("hi\xE2\x98\x83", 0, out);  // a snowman has no PC character
  t.EndOfEvents(out);
  // Alt Gr types the layout's character; where it types none it is Alt.
  t.KeyDown(SDL_SCANCODE_Q, 'q', KMOD_RALT, out);
  t.Text("@", KMOD_RALT, out);
  t.KeyDown(SDL_SCANCODE_X, 'x', KMOD_RALT, out);
  t.EndOfEvents(out);
  const std::vector<KeyStroke> want{{0x12, 0x88, 0},
                                    {0x23, 'h', 0},
                                    {0x17, 'i', 0},
                                    {0x10, '@', bda::kAlt},
                                    {0x2D, 0, bda::kAlt}};
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace qx

#endif  // QX_HAVE_SDL2
