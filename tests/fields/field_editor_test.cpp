// MapField over masks, values and key scripts, seen where the user sees it: the field's cells,
// the status line and the cursor, with ExitKey, Position and Value as the caller gets them.
#include <gtest/gtest.h>

#include <quorvantix/fields/field_editor.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/program_end.h>
#include "fields/field_fixture.h"

namespace qx::test {
namespace {

// Fourteen cells with ten input positions. The four literals are skipped in counting, so input
// position 4 is the seventh cell.
constexpr std::string_view kPhone = "(&&&) &&&-&&&&";

// One row of the table: a field shown, then edited with a key script, and what the caller and the
// screen have afterwards.
struct EditCase {
  const char* name;
  char mode;
  char type;
  std::string_view mask;
  const char* value;  // shown with mode W first
  // Counts input positions from 1, literals left out. 0 asks for the first blank one, and a number
  // past the end means the last.
  std::uint16_t position;
  // A key script: quoted text is typed character by character, bare words are named keys.
  const char* keys;
  // The scan code that ended the field, such as 28 for Enter. Modes T and U give a KeyWord
  // instead.
  std::uint16_t exit_key;
  std::uint16_t position_out;
  // The characters of the input positions alone, while `screen` has the literals and the number
  // layout too: "55523 4567" against "(555) 23 -4567".
  const char* value_out;
  const char* screen;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of EditCase. A
// failure then prints the case's name instead of its bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

// Scan code in the low byte, character in the high byte: Enter, 0x1C with character 0x0D, is
// 0x0D1C. The inner cast keeps characters above 127 from turning negative.
constexpr std::uint16_t KeyWord(std::uint8_t scan, char ch) {
  return static_cast<std::uint16_t>(scan + 256 * static_cast<std::uint8_t>(ch));
}

// In the first row position 0 finds the blank after "abc", which is 4; "d" lands there and the
// cursor moves on to 5. In modes C and L the first typed character blanks the old text. Moving the
// cursor beforehand saves it in L but not in C: Right and "9" on "12345" give "19345" in L and "9"
// in C. Where a row expects fewer characters than were typed, the mask or the type refused the
// rest.
const EditCase kEditCases[] = {
    {"trailing blanks are kept", 'R', 'S', "##########", "abc", 0, R"("d" Enter)", 28, 5,
     "abcd      ", "abcd      "},
    {"12.3456 keeps two places", 'C', 'R', "#######.##", "149.95", 1, R"("12.3456" Enter)", 28, 8,
     "12.34", "     12.34"},
    {"minus after a digit is dropped", 'C', 'R', "#######.##", "0", 1, R"("5-" Enter)", 28, 3,
     "5.00", "      5.00"},
    {"two minus signs read as one", 'C', 'R', "#######.##", "0", 1, R"("--5" Enter)", 28, 4,
     "-5.00", "     -5.00"},
    {"lower-case letters", 'c', 'r', "#####.#", "0", 1, R"("12.5" Enter)", 28, 5, "12.5",
     "   12.5"},
    {"integer refuses the point", 'C', 'I', "#####", "0", 1, R"("1.a5" Enter)", 28, 3, "15",
     "   15"},
    // A point in the mask does not make an integer take one: the cursor stays, the next digit
    // follows the first.
    {"integer with a pointed mask refuses the point", 'C', 'I', "###.##", "0", 1, R"("1.5" Enter)",
     28, 3, "15", " 15.00"},
    {"the point typed over an integer's digit changes nothing", 'R', 'I', "###.##", "12", 2,
     R"("." Enter)", 28, 2, "12", " 12.00"},
    {"C blanks after Right", 'C', 'S', "&&&&&", "12345", 1, R"(Right "9" Enter)", 28, 2, "9    ",
     "9    "},
    {"L keeps the text after Right", 'L', 'S', "&&&&&", "12345", 1, R"(Right "9" Enter)", 28, 3,
     "19345", "19345"},
    {"L blanks when typing first", 'L', 'S', "&&&&&", "12345", 1, R"("9" Enter)", 28, 2, "9    ",
     "9    "},
    {"E ends on the last position", 'E', 'S', "&&&", "", 1, R"("123")", 28, 3, "123", "123"},
    {"E ends on Right at the end", 'E', 'S', "&&&", "456", 3, "Right", 28, 3, "456", "456"},
    {"F ends on Left at the start", 'F', 'S', "&&&", "456", 1, "Left", 75, 1, "456", "456"},
    {"F ends on Right at the end", 'F', 'S', "&&&", "456", 3, "Right", 77, 3, "456", "456"},
    {"F ends after the last", 'F', 'S', "&&&", "456", 1, R"("789")", 28, 3, "789", "789"},
    {"keypad 8 with Num-Lock types", 'C', 'S', "&&&", "", 1, "KP8 Enter", 28, 2, "8  ", "8  "},
    {"Shift-Tab ends with 150", 'R', 'S', "###", "abc", 1, "ShiftTab", 150, 1, "abc", "abc"},
    {"Tab ends with 15", 'R', 'S', "###", "abc", 2, "Tab", 15, 2, "abc", "abc"},
    {"Alt+keypad is ignored", 'R', 'S', "|||", "", 1, R"("é1" Enter)", 28, 2, "1  ", "1  "},
    {"Backspace on the first position", 'R', 'S', "#####", "abcde", 1, "Backspace Enter", 28, 1,
     "bcde ", "bcde "},
    {"Backspace inside a group", 'R', 'S', "#####", "abcde", 3, "Backspace Enter", 28, 2, "acde ",
     "acde "},
    {"Del in the middle group", 'R', 'S', kPhone, "5551234567", 4, "Del Enter", 28, 4, "55523 4567",
     "(555) 23 -4567"},
    {"Backspace crosses a literal from a blank", 'R', 'S', kPhone, "555   4567", 4,
     "Backspace Enter", 28, 3, "55    4567", "(55 )    -4567"},
    {"Backspace deletes at a digit after a literal", 'R', 'S', kPhone, "5551234567", 4,
     "Backspace Enter", 28, 4, "55523 4567", "(555) 23 -4567"},
    {"Insert shifts the group only", 'R', 'S', "&&&-&&&", "123456", 1, R"(Ins "9" Enter)", 28, 2,
     "912456", "912-456"},
    {"End goes after the last character", 'R', 'S', "#####", "ab", 1, R"(End "c" Enter)", 28, 4,
     "abc  ", "abc  "},
    {"End on a full field", 'R', 'S', "#####", "abcde", 1, R"(End "x" Enter)", 28, 5, "abcdx",
     "abcdx"},
    {"End on a blank field", 'R', 'S', "#####", "", 3, R"(End "x" Enter)", 28, 2, "x    ", "x    "},
    {"Ctrl-End blanks to the end", 'R', 'S', "#####", "abcde", 3, "CtrlEnd Enter", 28, 3, "ab   ",
     "ab   "},
    {"Home", 'R', 'S', "#####", "abcde", 4, R"(Home "z" Enter)", 28, 2, "zbcde", "zbcde"},
    {"position 0 is the first blank", 'R', 'S', "#####", "ab de", 0, R"("c" Enter)", 28, 4, "abcde",
     "abcde"},
    {"a position past the end is the last", 'R', 'S', "###", "abc", 9, R"("z" Enter)", 28, 3, "abz",
     "abz"},
    {"hex digits", 'R', 'S', "~~~~", "", 1, R"("aF9g" Enter)", 28, 4, "AF9 ", "AF9 "},
    {"upper case", 'R', 'S', ">>>", "", 1, R"("aB1" Enter)", 28, 3, "AB1", "AB1"},
    {"lower case", 'R', 'S', "<<<", "", 1, R"("AbC" Enter)", 28, 3, "abc", "abc"},
    {"digits only", 'R', 'S', "&&&", "", 1, R"("a1b2" Enter)", 28, 3, "12 ", "12 "},
    {"the first character of C suits the first position", 'C', 'S', "&>>", "", 2,
     R"("x" "7" Enter)", 28, 2, "7  ", "7  "},
    {"M ignores typing and ends on Right", 'M', 'S', "###", "abc", 2, R"("x" Right)", 77, 2, "abc",
     "abc"},
    {"M ends on Left", 'M', 'S', "###", "abc", 2, "Left", 75, 2, "abc", "abc"},
    {"T returns after a character", 'T', 'S', "###", "abc", 1, R"("x")", KeyWord(0x2D, 'x'), 2,
     "abc", "xbc"},
    {"T ends on an exit key", 'T', 'S', "&&&", "abc", 1, R"("x" PgDn)", 81, 1, "abc", "abc"},
    {"U returns after an editing key", 'U', 'S', "###", "abc", 1, "Right", KeyWord(0x4D, 0), 2,
     "abc", "abc"},
    {"U returns the word of an exit key", 'U', 'S', "###", "abc", 1, "Enter", KeyWord(0x1C, '\r'),
     1, "abc", "abc"},
};

class MapFieldTable : public FieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(MapFieldTable, EditsTheScreenAndReportsTheEnding) {
  const EditCase& c = GetParam();
  Start(c.keys);
  // The value is on the screen before the edit begins, because editing works on the field's cells
  // and not on the value passed in.
  const FieldRun run = ShowThen(c.mode, c.type, c.mask, c.value, c.position);
  EXPECT_EQ(run.exit_key, c.exit_key);
  EXPECT_EQ(run.position, c.position_out);
  EXPECT_EQ(run.value, c.value_out);
  EXPECT_EQ(Field(c.mask.size()), c.screen);
  EXPECT_EQ(Cells(kCol + static_cast<int>(c.mask.size()), kRow, 1), " ");  // nothing beyond
}

INSTANTIATE_TEST_SUITE_P(Cases, MapFieldTable, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& tc) {
                           // GoogleTest takes only letters, digits and underscores in test names,
                           // so the rest is dropped: "hex digits" becomes "hexdigits". Case names
                           // must still differ from each other after that.
                           std::string name;
                           for (const char* p = tc.param.name; *p != '\0'; ++p) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST_F(FieldTest, TelephoneMaskShowsTheDigitsBetweenTheLiteralsAndReadsThemBack) {
  Start();
  FieldRun run = Call('W', 'S', kPhone, "5551234567");
  EXPECT_EQ(run.exit_key, 0);
  EXPECT_EQ(run.position, 1);  // mode W leaves Position alone
  EXPECT_EQ(Field(14), "(555) 123-4567");
  for (int i = 0; i < 14; ++i) EXPECT_EQ(AttrOf(kCol + i, kRow), kDispAttr) << i;
  // A wrong value and a different position go in, so the checks show that mode X takes the value
  // from the screen and leaves Position as it was.
  run.value = "junk";
  run.position = 5;
  MapField('X', 'S', kCol, kRow, kStatusRow, 14, 0, 15, 4, run.exit_key, run.position, run.value,
           kPhone);
  EXPECT_EQ(run.exit_key, 0);
  EXPECT_EQ(run.value, "5551234567");
  EXPECT_EQ(run.position, 5);
  // Seven cells come before it, "(555) 1", which is where the offset of 7 comes from.
  EXPECT_EQ(Cursor(), std::make_pair(kCol + 7, kRow));  // input position 5 is the "2"
}

TEST_F(FieldTest, ExitKeysEndWithTheirScanCodes) {
  const std::pair<const char*, std::uint16_t> keys[] = {
      {"Esc", 1},   {"Enter", 28}, {"Up", 72},  {"Down", 80},     {"PgUp", 73},
      {"PgDn", 81}, {"F1", 59},    {"F10", 68}, {"AltHome", 151},
  };
  // Each key gets a start of its own. The cursor stays on position 2 and the text is untouched, so
  // these keys end the field without editing it.
  for (const auto& [key, code] : keys) {
    Start(key);
    const FieldRun run = ShowThen('R', 'S', "###", "abc", 2);
    EXPECT_EQ(run.exit_key, code) << key;
    EXPECT_EQ(run.position, 2) << key;
    EXPECT_EQ(Field(3), "abc") << key;
  }
}

TEST_F(FieldTest, NumberLayout) {
  struct Case {
    const char* value;
    std::string_view mask;
    const char* screen;
  };
  // A value too long for the mask loses its leading digits without notice: 1234567 in four places
  // shows 4,567. Decimals are cut, not rounded, so 12345.678 ends in .67. A floating "$" stands
  // right before the number, and before its minus sign. "@" fills with zeros for 7 but with blanks
  // for -7.
  const Case cases[] = {
      {"123.45", "$######.##", "   $123.45"},
      {"1234.5", "#,###.##", "1,234.50"},
      {"7", "@@@@", "0007"},
      {"-7", "@@@@", "  -7"},
      {"-5", "@@@@.@", "  -5.0"},
      {"5", "**#.##", "**5.00"},
      {"123", "#,###", "  123"},
      {"1234567", "$,###", "4,567"},
      {"12345.678", "###.##", "345.67"},
      {"", "###.##", "   .00"},
      {"1234", "##-##", "12-34"},
      {"-12", "$$$$$", " $-12"},
  };
  for (const Case& c : cases) {
    Start();
    const FieldRun run = Call('W', 'R', c.mask, c.value);
    EXPECT_EQ(Field(c.mask.size()), c.screen) << c.value << " in " << c.mask;
    EXPECT_EQ(run.value, c.value);  // showing never changes the value
  }
}

TEST_F(FieldTest, ReadBackNormalisesNumbersOnTheScreen) {
  struct Case {
    char type;
    std::string_view mask;
    // Must be as long as the mask, since one character is taken from it for each mask cell.
    const char* screen;  // written straight into the field
    const char* value;
    const char* shown;
  };
  // Blanks and a currency sign are dropped, and a minus sign counts only before the first digit:
  // "1-2 3.45" reads as 123.45, "-$12" as -12.00. An integer stops at the point, so 12.34 gives 12
  // and the field is repainted as 12.00.
  const Case cases[] = {
      {'R', "#####.##", "1-2 3.45", "123.45", "  123.45"},
      {'R', "#####.##", "  -$12  ", "-12.00", "  -12.00"},
      {'R', "#####.##", "        ", ".00", "     .00"},
      {'R', "#####", "  -  ", "-", "    -"},
      {'I', "###.##", " 12.34", "12", " 12.00"},
      {'I', "#####", "1 2 3", "123", "  123"},
  };
  for (const Case& c : cases) {
    Start();
    for (std::uint32_t i = 0; i < c.mask.size(); ++i) {
      // A cell is a character byte followed by its attribute byte. The factor of 2 steps over the
      // attributes, so the colours stay as they were.
      Mem().Write8(VideoBase.Linear() + ((kRow - 1) * 80 + kCol - 1 + i) * 2,
                   static_cast<std::uint8_t>(c.screen[i]));
    }
    // The value passed in differs from each expected result, so a call that left it alone would
    // fail.
    const FieldRun run = Call('X', c.type, c.mask, "unchanged?");
    EXPECT_EQ(run.exit_key, 0);
    EXPECT_EQ(run.value, c.value) << c.screen;
    EXPECT_EQ(Field(c.mask.size()), c.shown) << c.screen;
  }
}

TEST_F(FieldTest, UnknownModeDoesNothing) {
  Start();
  FieldRun run = Call('Z', 'S', "###", "abc", 2);
  // 255 tells a refused mode from the 0 that modes W, V and X return without reading a key.
  EXPECT_EQ(run.exit_key, 255);
  EXPECT_EQ(run.position, 2);
  EXPECT_EQ(run.value, "abc");
  EXPECT_EQ(Field(3), "   ");
}

TEST_F(FieldTest, ValueLongerOrShorterThanTheInputPositions) {
  Start();
  // Twelve digits meet ten input positions and the last two are dropped. The fifteenth cell read
  // below is the one after the mask, which must stay blank.
  Call('W', 'S', kPhone, "555123456789");
  EXPECT_EQ(Cells(kCol, kRow, 15), "(555) 123-4567 ");
  // The shorter value has to blank the positions it does not reach, or digits of the previous
  // number would remain.
  Call('W', 'S', kPhone, "555");
  EXPECT_EQ(Cells(kCol, kRow, 15), "(555)    -     ");
  // Unmodified, a long value comes back as it went in; modified, it has the field's length.
  Start("Enter");
  FieldRun run = ShowThen('R', 'S', "###", std::string(300, 'x'));
  EXPECT_EQ(run.value, std::string(300, 'x'));
  // Del takes out the first of the three characters shown, and the group closes up with a blank at
  // its end: "xx ".
  Start("Del Enter");
  run = ShowThen('R', 'S', "###", std::string(300, 'x'));
  EXPECT_EQ(run.value, "xx ");
}

TEST_F(FieldTest, EmptyMaskReadsNoKeyAndChangesNothing) {
  for (const char mode : {'W', 'V', 'R', 'C', 'E', 'M', 'T', 'U', 'X'}) {
    Start();  // no keys: reading one would end the run
    FieldRun run = Call(mode, 'R', "", "12.5", 7);
    EXPECT_EQ(run.exit_key, 0) << mode;
    // The two showing modes leave Position alone. The others set it to 0, as there is no input
    // position to stand on.
    EXPECT_EQ(run.position, mode == 'W' || mode == 'V' ? 7 : 0) << mode;
    EXPECT_EQ(run.value, "12.5") << mode;
    EXPECT_EQ(Cells(1, kRow, 80), std::string(80, ' ')) << mode;
  }
}

TEST_F(FieldTest, MaskWithoutInputPositionsAcceptsNothing) {
  // Typing, Del and Backspace find no position to work on, yet Enter must still end the field.
  Start(R"("1" Del Backspace Enter)");
  FieldRun run = ShowThen('C', 'S', "(-)", "abc");
  EXPECT_EQ(Field(3), "(-)");
  EXPECT_EQ(run.exit_key, 28);
  EXPECT_EQ(run.position, 0);
  EXPECT_EQ(run.value, "");  // one character per input position: none
  EXPECT_EQ(Cursor(), std::make_pair(kCol, kRow));

  Start(R"("1" Enter)");
  run = ShowThen('C', 'R', "(-)", "12");
  EXPECT_EQ(Field(3), "(-)");
  // With no digits to read, a number comes back as "0", where the string above came back empty.
  EXPECT_EQ(run.value, "0");
}

TEST_F(FieldTest, FieldEndsAtTheScreenAndAtEightyMaskCharacters) {
  Start();
  // The first byte after the 80 x 25 cells, 4000 bytes from the start. The two marks set here show
  // whether a field running off the screen writes past it.
  const std::uint32_t beyond = VideoBase.Linear() + 80 * 25 * 2;
  Mem().Write8(beyond, 'Z');
  Mem().Write8(beyond + 1, 0x77);
  std::uint16_t key = 0, pos = 1;
  std::string value = "abcdefghij";
  // Columns 76 to 80 of the last row leave room for five of the ten characters.
  MapField('W', 'S', 76, 25, 0, 14, 0, 15, 4, key, pos, value, "##########");
  EXPECT_EQ(Cells(76, 25, 5), "abcde");
  EXPECT_EQ(Mem().Read8(beyond), 'Z');
  EXPECT_EQ(Mem().Read8(beyond + 1), 0x77);

  value = std::string(100, 'q');
  // The mask is cut at 80 characters, which fill row 5 exactly, so the first cell of row 6 stays
  // blank.
  MapField('W', 'S', 1, 5, 0, 14, 0, 15, 4, key, pos, value, std::string(100, '#'));
  EXPECT_EQ(Cells(1, 5, 80), std::string(80, 'q'));
  EXPECT_EQ(Cells(1, 6, 1), " ");
}

TEST_F(FieldTest, FieldWrapsAtTheRowEndAndCountsFromTheConsoleWindow) {
  Start();
  std::uint16_t key = 0, pos = 1;
  std::string value = "abcde";
  // Columns 78 to 80 take "abc" and the field goes on at column 1 of the next row with "de".
  MapField('W', 'S', 78, 3, 0, 14, 0, 15, 4, key, pos, value, "#####");
  EXPECT_EQ(Cells(78, 3, 5), "abcde");
  EXPECT_EQ(Cells(1, 4, 2), "de");

  // With this window set, column 3, row 2 is cell 11 + 2, 6 + 1, that is 13, 7. The call at 0, 0
  // lands on the window's top left cell.
  Window(11, 6, 40, 20);
  MapField('W', 'S', 0, 0, 0, 14, 0, 15, 4, key, pos, value, "#####");
  EXPECT_EQ(Cells(11, 6, 5), "abcde");
  MapField('W', 'S', 3, 2, 0, 14, 0, 15, 4, key, pos, value, "#####");
  EXPECT_EQ(Cells(13, 7, 5), "abcde");
}

TEST_F(FieldTest, EditingPaintsInputPositionsAndTheEndRepaintsTheField) {
  Start(R"("9")");
  // Showing paints the whole field in the display colours and editing repaints only the input
  // positions. Mode T returns before the final repaint, so both colours can still be seen.
  FieldRun run = ShowThen('T', 'S', kPhone, "5551234567");
  // Mode T returns with the field as edited: input positions in the edit colours.
  EXPECT_EQ(AttrOf(kCol, kRow), kDispAttr);      // "("
  EXPECT_EQ(AttrOf(kCol + 1, kRow), kEditAttr);  // first digit
  EXPECT_EQ(AttrOf(kCol + 5, kRow), kDispAttr);  // the blank literal
  EXPECT_EQ(Field(14), "(955) 123-4567");
  // The screen has the 9 already. A caller who wants it in the value reads the field with mode X
  // afterwards.
  EXPECT_EQ(run.value, "5551234567");  // not read back

  Start("Enter");
  // A field that ends in mode R goes back to the display colours, even if nothing was typed.
  run = ShowThen('R', 'S', kPhone, "5551234567");
  for (int i = 0; i < 14; ++i) EXPECT_EQ(AttrOf(kCol + i, kRow), kDispAttr) << i;
}

TEST_F(FieldTest, DisplayAttributeZeroRepaintsWithTheFirstInputPositionsAttribute) {
  Start("Enter");
  for (int i = 0; i < 5; ++i) {
    // The last + 1 picks the attribute byte. The five cells get a colour different from the one
    // the field should end with.
    Mem().Write8(VideoBase.Linear() + ((kRow - 1) * 80 + kCol - 1 + i) * 2 + 1, 0x1E);
  }
  // The mask "-##-#" opens with a literal, so its first input position is the second cell, and
  // this is the colour to be copied.
  Mem().Write8(VideoBase.Linear() + ((kRow - 1) * 80 + kCol) * 2 + 1, 0x2A);  // first input
  std::uint16_t key = 0, pos = 1;
  std::string value = "ab";
  // The 0, 0 after the status row is the display attribute; here it means the colour is taken from
  // the screen. The literals must get it as well.
  MapField('R', 'S', kCol, kRow, 0, 0, 0, 15, 4, key, pos, value, "-##-#");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AttrOf(kCol + i, kRow), 0x2A) << i;
}

// A hook that records what it is shown and acts on a few keys.
struct HookLog {
  int calls = 0;
  // The input position at the latest call, before the key of that call takes effect.
  std::uint16_t last_position = 0;
  // Has to be taken inside the hook, because the field is repainted in the display colours when it
  // ends.
  std::uint8_t literal_attr = 0;
};
// The hook is a plain function without parameters, so it can leave its notes only in a global.
HookLog g_log;

// Called once for each key read, before the editor acts on it. What it writes to the key and
// position variables is what the editor then uses.
void RecordingHook() {
  ++g_log.calls;
  g_log.last_position = FieldHookPosition;
  // The cell after the field's first: the "-" literal of the mode M test.
  g_log.literal_attr =
      Mem().Read8(VideoBase.Linear() + ((FieldTest::kRow - 1) * 80 + FieldTest::kCol) * 2 + 1);
  if (FieldKeyChar == 'x') FieldKeyChar = 'y';
  // The position changes before the character is stored, so the "p" itself lands on position 3.
  if (FieldKeyChar == 'p') FieldHookPosition = 3;
  // Asking for the exit here is what ends the field. Once a hook is installed, the keys that
  // normally end modes such as R do so no longer.
  if (FieldKeyScan == 60 || FieldKeyScan == 0x0F) FieldHookExit = true;  // F2, Tab, Shift-Tab
}

class FieldHookTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The log outlives a test, so the call counts would add up without this.
    g_log = {};
  }
};

TEST_F(FieldHookTest, WithoutAnExitFromTheHookEnterAndEscAreTypedCharacters) {
  Start(R"("a" Enter Esc)");
  FieldKeyHook = RecordingHook;
  FieldRun run;
  run.position = 1;
  // Three keys fill the three positions and none of them ends the field. The fourth read finds the
  // script empty and ends the run with an exception, which leaves the screen as it was at that
  // moment.
  EXPECT_THROW(MapField('R', 'S', kCol, kRow, kStatusRow, 14, 0, 15, 4, run.exit_key, run.position,
                        run.value, "|||"),
               ProgramEnd);  // the key script ran out while the field was still open
  // The mask "|" takes control characters too, so Enter and Esc are stored as 13 and 27.
  EXPECT_EQ(Field(3), "a\r\x1b");
  EXPECT_EQ(g_log.calls, 3);
  // The third key, Esc, was read with the cursor on the last position.
  EXPECT_EQ(g_log.last_position, 3);

  Start(R"("a" Enter)");
  FieldKeyHook = RecordingHook;
  EXPECT_THROW(ShowThen('R', 'S', "###", ""), ProgramEnd);
  EXPECT_EQ(Field(3), "a  ");  // "#" refuses character 13
}

TEST_F(FieldHookTest, TheHookChangesKeysAndPositionAndEndsTheField) {
  Start(R"("x" "p" F2)");
  Call('W', 'S', "#####", "abcde");
  FieldKeyHook = RecordingHook;
  FieldRun run = Call('R', 'S', "#####", "abcde", 1);
  // "x" becomes "y" on position 1, "p" is moved to position 3 and replaces the "c", and the cursor
  // goes on to 4. F2 then ends the field there.
  EXPECT_EQ(Field(5), "ybpde");
  EXPECT_EQ(run.exit_key, 60);
  EXPECT_EQ(run.position, 4);
  EXPECT_EQ(run.value, "ybpde");
  EXPECT_EQ(g_log.calls, 3);

  // Shift-Tab and Tab reach the hook with the same scan code, 0x0F. The caller must still get 150
  // for one and 15 for the other.
  for (const auto& [keys, code] : {std::pair{"ShiftTab", 150}, std::pair{"Tab", 15}}) {
    Start(keys);
    Call('W', 'S', "#####", "abcde");
    FieldKeyHook = RecordingHook;
    run = Call('R', 'S', "#####", "abcde", 2);
    EXPECT_EQ(run.exit_key, code) << keys;
  }
}

TEST_F(FieldHookTest, ModeMPaintsTheWholeFieldInTheEditColours) {
  Start("Right");
  Call('W', 'S', "#-###", "abcd");
  FieldKeyHook = RecordingHook;
  const FieldRun run = Call('M', 'S', "#-###", "abcd", 1);
  EXPECT_EQ(run.exit_key, 77);
  // In the typing modes a literal keeps the display colours; mode M marks the field as a whole, so
  // this cell changes too.
  EXPECT_EQ(g_log.literal_attr, kEditAttr);  // the "-" literal, seen while the field was open
}

TEST_F(FieldTest, StatusLineShowsInsertAndLockStatesAsCharactersOnly) {
  // Ins switches from overwriting to inserting, and KP5 types the digit 5, as the field's text
  // shows at the end.
  Start(R"(Ins KP5 Enter)");
  machine().keyboard().SetFlag(bda::kCapsLock, true);
  // Row 25 starts 24 x 80 cells into video memory. It gets a colour of its own so that a status
  // line writing attributes would show up.
  for (int c = 1; c <= 80; ++c) Mem().Write8(VideoBase.Linear() + (24 * 80 + c - 1) * 2 + 1, 0x1F);
  ShowThen('R', 'S', "###", "");
  // The insert state takes the last nine of these thirty cells. "Insert" is padded to the length
  // of "Overwrite", so switching back and forth leaves no letters behind.
  EXPECT_EQ(Cells(50, 25, 30), "Num-Lock  Caps-Lock  Insert   ");
  EXPECT_EQ(Cells(1, 25, 49), std::string(49, ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttrOf(c, 25), 0x1F) << c;
  EXPECT_EQ(Field(3), "5  ");

  Start("Enter");
  ShowThen('R', 'S', "###", "");
  EXPECT_EQ(Cells(50, 25, 30), std::string(21, ' ') + "Overwrite");
}

TEST_F(FieldTest, NoStatusLineForRowZeroOrModeM) {
  Start("Enter");
  std::uint16_t key = 0, pos = 1;
  std::string value;
  // The 0 after kRow is the status row, and it turns the line off.
  MapField('R', 'S', kCol, kRow, 0, 14, 0, 15, 4, key, pos, value, "###");
  EXPECT_EQ(Cells(1, 25, 80), std::string(80, ' '));
  Start("Right");
  // Mode M ends on Right without showing a status line.
  Call('M', 'S', "###", "");
  EXPECT_EQ(Cells(1, 25, 80), std::string(80, ' '));
}

class FieldAdapterTest : public FieldTest, public ::testing::WithParamInterface<AdapterKind> {};

// Repeats one edit on each adapter, since a field has to follow the display's own video memory.
TEST_P(FieldAdapterTest, EditsInTheVideoMemoryOfTheDisplay) {
  MachineConfig config;
  config.adapter = GetParam();
  Start("Del Enter", config);
  const FieldRun run = ShowThen('R', 'S', kPhone, "5551234567", 4);
  // The monochrome adapter has its text memory at segment 0xB000, the colour adapters at 0xB800.
  EXPECT_EQ(VideoBase.seg, GetParam() == AdapterKind::kMda ? 0xB000 : 0xB800);
  // Position 4 is the first digit of the middle group. Del closes up that group alone, so "4567"
  // keeps its place.
  EXPECT_EQ(Field(14), "(555) 23 -4567");
  EXPECT_EQ(run.value, "55523 4567");
  EXPECT_EQ(Cells(50, 25, 30), std::string(21, ' ') + "Overwrite");
}

// On a CGA every access waits for a retrace (status-port reads, which take time); mode V writes
// at once, and other adapters never wait.
TEST_P(FieldAdapterTest, RetraceWaitsOnlyOnTheCgaAndNotInModeV) {
  MachineConfig config;
  config.adapter = GetParam();
  Start("", config);
  // Measures with the machine's clock, not the real one. It moves only by what the emulated work
  // costs, so an exact 0 can be expected.
  const auto time_of = [&](char mode) {
    const Micros before = machine().clock().Now();
    Call(mode, 'S', std::string(40, '#'), "snow");
    return machine().clock().Now() - before;
  };
  const Micros shown = time_of('W');
  EXPECT_EQ(Field(4), "snow");
  EXPECT_EQ(time_of('V'), 0);
  if (GetParam() == AdapterKind::kCga) {
    // Forty cells of two bytes each make 80 writes, each with at least one read of the status port
    // before it.
    EXPECT_GE(shown, 80 * kPortAccessCost);  // at least one status read per cell and attribute
  } else {
    EXPECT_EQ(shown, 0);
  }
}

// Both adapter tests run once for each of these three, which makes six tests.
INSTANTIATE_TEST_SUITE_P(Adapters, FieldAdapterTest,
                         ::testing::Values(AdapterKind::kVga, AdapterKind::kCga,
                                           AdapterKind::kMda));

}  // namespace
}  // namespace qx::test
