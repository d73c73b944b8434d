// The key script language: names, texts, repeats, type-ahead and the errors it reports.
#include <gtest/gtest.h>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/bda.h>

namespace qx::test {
namespace {

// Checks the two ways into the key script language: NamedKey looks up a single name, and
// ParseKeyScript turns a whole text into keys or one error with its place. A parsed step holds a
// keystroke or mouse reports, and may carry a delay before it. The tests need no machine and share
// no state, so each stands alone.
TEST(KeyScriptTest, NamedKeysGiveTheBiosScanCodeAndCharacter) {
  struct Case {
    const char* name;
    std::uint8_t scan, ch;
  };
  // Keys that type no character have 0 for it. Ctrl with a letter keeps the letter's scan code and
  // gives its place in the alphabet, so CtrlC is 46 and 3; KP8 shares scan code 72 with Up but
  // types '8'.
  for (const Case c : {Case{"Esc", 1, 27},      Case{"Enter", 28, 13},    Case{"Tab", 15, 9},
                       Case{"ShiftTab", 15, 0}, Case{"Backspace", 14, 8}, Case{"Up", 72, 0},
                       Case{"Down", 80, 0},     Case{"Left", 75, 0},      Case{"Right", 77, 0},
                       Case{"Home", 71, 0},     Case{"End", 79, 0},       Case{"PgUp", 73, 0},
                       Case{"PgDn", 81, 0},     Case{"Ins", 82, 0},       Case{"Del", 83, 0},
                       Case{"F1", 59, 0},       Case{"F10", 68, 0},       Case{"CtrlC", 46, 3},
                       Case{"CtrlEnd", 117, 0}, Case{"KP8", 72, '8'},     Case{"Space", 57, ' '},
                       Case{"CtrlZ", 44, 26},   Case{"CtrlA", 30, 1},     Case{"AltW", 17, 0},
                       Case{"AltP", 25, 0}}) {
    const auto key = NamedKey(c.name);
    // Stops the test here, since the next lines read through the result.
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->key.scan, c.scan) << c.name;
    EXPECT_EQ(key->key.ch, c.ch) << c.name;
  }
  EXPECT_TRUE(NamedKey("ShiftLeft")->key.shift & bda::kLeftShift);
  EXPECT_TRUE(NamedKey("KP0")->num_lock);
  EXPECT_TRUE(NamedKey("CtrlS")->key.shift & bda::kCtrl);
  EXPECT_TRUE(NamedKey("AltC")->key.shift & bda::kAlt);
  // Ctrl is refused with a digit or a small letter, and Alt with two letters or none.
  for (const char* bad : {"Ctrl1", "Ctrlz", "AltAA", "Alt"}) EXPECT_FALSE(NamedKey(bad)) << bad;
}

TEST(KeyScriptTest, TextsRepeatsCommentsAndTypeAhead) {
  const auto r = ParseKeyScript("# a comment\n\"aB1|\" Down*3 # more\n+250 Enter +10Esc\n");
  ASSERT_FALSE(r.error);
  // Four keys from the quoted text, three from Down*3, then Enter and Esc; the comments give none.
  ASSERT_EQ(r.keys.size(), 9u);
  EXPECT_EQ(r.keys[0].key, (KeyStroke{0x1E, 'a', 0}));
  EXPECT_EQ(r.keys[1].key, (KeyStroke{0x30, 'B', bda::kLeftShift}));
  EXPECT_EQ(r.keys[2].key, (KeyStroke{0x02, '1', 0}));
  EXPECT_EQ(r.keys[3].key, (KeyStroke{0x2B, '|', bda::kLeftShift}));
  for (int i = 4; i < 7; ++i) EXPECT_EQ(r.keys[i].key.scan, 80);
  // Only a key with its own + prefix has a delay; the script's milliseconds are held as
  // microseconds, 250 as 250'000.
  EXPECT_FALSE(r.keys[6].after);
  EXPECT_EQ(r.keys[7].after, 250'000);
  EXPECT_EQ(r.keys[7].key.scan, 28);
  EXPECT_EQ(r.keys[8].after, 10'000);
  EXPECT_EQ(r.keys[8].key.scan, 1);
}

TEST(KeyScriptTest, NonAsciiTextIsTypedAsAltKeypadCodes) {
  const auto r = ParseKeyScript("\"é\"");
  ASSERT_FALSE(r.error);
  // The letter is two bytes in UTF-8 but one key, with code page 437's 0x82 as its character and
  // no scan code.
  ASSERT_EQ(r.keys.size(), 1u);
  EXPECT_EQ(r.keys[0].key.scan, 0);
  EXPECT_EQ(r.keys[0].key.ch, 0x82);
}

TEST(KeyScriptTest, MouseStepsGiveTheReportsOfTheirCells) {
  const auto r = ParseKeyScript(
      "Click@10,5 Press@1,1 Drag@80,50*2 Release@2,3 Move@4,4 "
      "RightClick@255,255 +20 Click@1,2 Enter");
  ASSERT_FALSE(r.error) << r.error->Describe();
  using Reports = std::vector<MouseReport>;
  const auto reports = [&](std::size_t i) {
    // Only the first mouse_reports entries of the step's storage are in use, so the copy stops
    // there.
    return Reports(r.keys[i].mouse.begin(), r.keys[i].mouse.begin() + r.keys[i].mouse_reports);
  };
  ASSERT_EQ(r.keys.size(), 9u);
  // Cells count from 1 in the script and from 0 in the reports, so 10,5 becomes 9,4. A click is
  // two reports on the same cell, button down and then up.
  EXPECT_EQ(reports(0), (Reports{{9, 4, kMouseLeft}, {9, 4, 0}}));
  EXPECT_EQ(reports(1), (Reports{{0, 0, kMouseLeft}}));
  EXPECT_EQ(reports(2), (Reports{{79, 49, kMouseLeft}}));
  // A repeat count works on mouse steps too, giving two equal drags.
  EXPECT_EQ(reports(3), reports(2));
  EXPECT_EQ(reports(4), (Reports{{1, 2, 0}}));
  EXPECT_EQ(reports(5), (Reports{{3, 3, 0}}));
  EXPECT_EQ(reports(6), (Reports{{254, 254, kMouseRight}, {254, 254, 0}}));
  EXPECT_EQ(r.keys[7].after, 20'000);
  EXPECT_EQ(r.keys[8].mouse_reports, 0);
  EXPECT_EQ(r.keys[8].key.scan, 0x1C);
}

TEST(KeyScriptTest, ErrorsGiveLineAndColumn) {
  struct Case {
    const char* script;
    int line, column;
    const char* words;
  };
  // A bad count is placed at its "*", so "  Down*0" fails at column 7, and a delay with no key is
  // placed just past the text. 18446744073709551616 is 2 to the 64th, which would wrap to 0 in 64
  // bits. In the last case ten counts of 100000 make exactly the 1000000 allowed, so the fault
  // falls on Tab at column 119.
  for (const Case c :
       {Case{"Enter Bogus", 1, 7, "unknown key 'Bogus'"},
        Case{"Esc\n  Down*0", 2, 7, "repeat count"}, Case{"Esc\n\n \"abc", 3, 2, "unterminated"},
        Case{"+ Enter", 1, 1, "milliseconds"}, Case{"Up +5", 1, 6, "no key after"},
        Case{"Down*x", 1, 5, "count"}, Case{"\"a\"b", 1, 4, "unexpected"},
        // Counts and delays too large to hold are refused, not wrapped round.
        Case{"Enter*18446744073709551616", 1, 6, "repeat count must be from 1 to 100000"},
        Case{"Esc*99999999999999999999999", 1, 4, "repeat count must be from 1 to 100000"},
        Case{"+18446744073709551616 Enter", 1, 1, "type-ahead delay too long"},
        // A mouse step needs a cell on a screen.
        Case{"Esc Click@0,5", 1, 5, "each from 1 to 255"}, Case{"Press@5", 1, 1, "COLUMN,ROW"},
        Case{"Drag@3,256", 1, 1, "each from 1 to 255"}, Case{"Move@3,4x", 1, 1, "COLUMN,ROW"},
        Case{"Clack@1,1", 1, 1, "unknown key 'Clack@1,1'"},
        // What the script holds is shown escaped.
        Case{"Up \x1b[2J\x9b", 1, 4, "unknown key '\\x1b[2J\\x9b'"},
        // More keys than any run types, from a few bytes.
        Case{"Enter*100000 Esc*100000 Up*100000 Down*100000 Left*100000 Right*100000 "
             "Home*100000 End*100000 PgUp*100000 PgDn*100000 Tab",
             1, 119, "more than 1000000 keys"}}) {
    const auto r = ParseKeyScript(c.script);
    ASSERT_TRUE(r.error) << c.script;
    EXPECT_EQ(r.error->line, c.line) << c.script;
    EXPECT_EQ(r.error->column, c.column) << c.script;
    // Only part of the message is compared, so the wording around it may change.
    EXPECT_NE(r.error->message.find(c.words), std::string::npos) << r.error->message;
    // Keys read before the fault, such as the Enter ahead of Bogus, are not returned.
    EXPECT_TRUE(r.keys.empty());
  }
}

}  // namespace
}  // namespace qx::test
