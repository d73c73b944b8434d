// The browser's key events to the PC keyboard: KeyboardEvent.code and .key as a browser sends
// them, checked against the key script's names, the layout's own characters and the modifiers.
#include <quorvantix/frontends/web/web_keys.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/bda.h>

namespace qx {
namespace {

struct Press {
  const char* code;
  const char* key;
  std::uint8_t flags = 0;
};

std::vector<KeyStroke> Type(const std::vector<Press>& presses) {
  HidKeyTranslator t;
  std::vector<KeyStroke> out;
  for (const Press& p : presses) {
    TranslateWebKey(t, {true, p.code, p.key, p.flags, 0}, out);
    TranslateWebKey(t, {false, p.code, p.key, p.flags, 0}, out);
  }
  t.EndOfEvents(out);
  return out;
}

TEST(WebKeys, GiveTheKeysOfTheKeyScriptNames) {
  struct Case {
    const char* name;
    Press press;
  };
  const Case kCases[] = {
      {"Esc", {"Escape", "Escape"}},
      {"Enter", {"Enter", "Enter"}},
      {"Tab", {"Tab", "Tab"}},
      {"ShiftTab", {"Tab", "Tab", kWebShift}},
      {"Backspace", {"Backspace", "Backspace"}},
      {"Space", {"Space", " "}},
      {"Up", {"ArrowUp", "ArrowUp"}},
      {"Down", {"ArrowDown", "ArrowDown"}},
      {"Left", {"ArrowLeft", "ArrowLeft"}},
      {"Right", {"ArrowRight", "ArrowRight"}},
      {"PgDn", {"PageDown", "PageDown"}},
      {"Home", {"Home", "Home"}},
      {"Ins", {"Insert", "Insert"}},
      {"Del", {"Delete", "Delete"}},
      {"F1", {"F1", "F1"}},
      {"F10", {"F10", "F10"}},
      {"ShiftF1", {"F1", "F1", kWebShift}},
      {"ShiftRight", {"ArrowRight", "ArrowRight", kWebShift}},
      {"CtrlC", {"KeyC", "c", kWebCtrl}},
      {"CtrlEnd", {"End", "End", kWebCtrl}},
      {"AltX", {"KeyX", "x", kWebAlt}},
      {"CtrlBreak", {"Pause", "Cancel", kWebCtrl}},
      {"KP8", {"Numpad8", "8"}},
      {"\"a\"", {"KeyA", "a"}},
      {"\"Q\"", {"KeyQ", "Q", kWebShift}},
      {"\"?\"", {"Slash", "?", kWebShift}},
  };
  for (const Case& c : kCases) {
    const auto keys = Type({c.press});
    ASSERT_EQ(keys.size(), 1u) << c.name;
    const auto script = ParseKeyScript(c.name);
    ASSERT_EQ(script.keys.size(), 1u) << c.name;
    EXPECT_EQ(keys[0], script.keys[0].key) << c.name;
  }
}

TEST(WebKeys, TheLayoutsCharactersAtThePlaceOfTheKey) {
  // A German layout: "ß" right of 0 (E1h in code page 437, scan code 0Ch), Z where the US Y is;
  // Ctrl with the key where the US A is on AZERTY gives Ctrl-Q; a dead key types nothing.
  const auto keys = Type({{"Minus", "ß"},
                          {"KeyY", "z"},
                          {"KeyA", "q", kWebCtrl},
                          {"BracketLeft", "Dead"},
                          {"KeyE", "é"}});
  const std::vector<KeyStroke> want{
      {0x0C, 0xE1, 0}, {0x15, 'z', 0}, {0x1E, 0x11, bda::kCtrl}, {0x12, 0x82, 0}};
  EXPECT_EQ(keys, want);
}

TEST(WebKeys, AltGraphIsTheRightAltNotCtrl) {
  // Alt Gr + Q types "@" on a German layout; the browser may report Ctrl and Alt with it.
  const auto keys = Type({{"KeyQ", "@", kWebCtrl | kWebAlt | kWebAltGraph}});
  const std::vector<KeyStroke> want{{0x10, '@', bda::kAlt}};
  EXPECT_EQ(keys, want);
}

TEST(WebKeys, KeysAPcKeyboardHasNotGiveNothing) {
  EXPECT_TRUE(Type({{"MetaLeft", "Meta"}, {"AudioVolumeUp", "AudioVolumeUp"}, {"", ""}}).empty());
  EXPECT_EQ(WebCodeUsage("IntlBackslash"), 0x64);
  EXPECT_EQ(HidPcScanCode(WebCodeUsage("IntlBackslash")), 0x56);  // the 102nd key
  EXPECT_EQ(HidPcScanCode(WebCodeUsage("NumpadEnter")), 0x1C);
}

}  // namespace
}  // namespace qx
