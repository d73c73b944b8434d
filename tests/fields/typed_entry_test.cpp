// MapString and MapReal: a string and a real variable edited through masks, the real shown
// with the mask's decimals and stored from the edited text.
#include <gtest/gtest.h>

#include <cmath>

#include <quorvantix/fields/typed_entry.h>
#include "fields/field_fixture.h"

namespace qx::test {
namespace {

// Drives MapReal and MapString on a booted machine and checks the exit key, the variable and the
// screen cells. Start must come first in a test, since it boots the machine and loads the keys
// that later calls take. Real works on its own copy of the value and returns it with the exit key,
// so a test compares the copy with what it passed in. ShowThenReal draws with mode W before it
// edits, for tests that need the field on screen first.
class TypedEntryTest : public FieldTest {
 protected:
  struct RealRun {
    std::uint16_t exit_key = 0xFFFF;
    std::uint16_t position = 1;
    double value;
  };
  static RealRun Real(char mode, double value, std::string_view mask, std::int16_t edit_fg = 15,
                      std::int16_t edit_bg = 4) {
    RealRun run{0xFFFF, 1, value};
    MapReal(mode, kCol, kRow, kStatusRow, 14, 0, edit_fg, edit_bg, run.exit_key, run.position,
            run.value, mask);
    return run;
  }
  // Shows the value with mode W, then edits it with `mode`.
  static RealRun ShowThenReal(char mode, double value, std::string_view mask) {
    const RealRun shown = Real('W', value, mask);
    EXPECT_EQ(shown.value, value);
    // The edit starts from the caller's value, not from what the screen shows, so digits the mask
    // hides still reach MapReal.
    return Real(mode, value, mask);
  }
};

TEST_F(TypedEntryTest, RealIsRoundedToTheMasksPlacesEvenWithoutTyping) {
  // Mode W takes no key, so the one Enter is left for the mode R call.
  Start("Enter");
  const RealRun shown = Real('W', 1234.567, "$######.##");
  EXPECT_EQ(shown.value, 1234.567);  // mode W leaves the variable exactly as it was
  EXPECT_EQ(shown.exit_key, 0);
  EXPECT_EQ(Field(10), "  $1234.57");
  const RealRun run = Real('R', 1234.567, "$######.##");
  EXPECT_EQ(run.exit_key, 28);
  // The stored value is rounded to the mask's two places, 1234.567 to 1234.57, though no digit was
  // typed.
  EXPECT_DOUBLE_EQ(run.value, 1234.57);
  EXPECT_EQ(Field(10), "  $1234.57");
}

TEST_F(TypedEntryTest, TypedNumbersComeBackAsReals) {
  struct Case {
    const char* keys;
    std::string_view mask;
    double value;
    const char* screen;
  };
  // Typed decimals beyond the mask's places are dropped, not rounded: "1234.567" gives 1234.56
  // here, where the unedited value above became 1234.57.
  const Case cases[] = {
      {R"(".5" Enter)", "$######.##", 0.5, "      $.50"},
      {R"("-.5" Enter)", "$######.##", -0.5, "     $-.50"},
      {R"("12.3456" Enter)", "#######.##", 12.34, "     12.34"},
      {R"("1234.567" Enter)", "$######.##", 1234.56, "  $1234.56"},
      {R"("12.5" Enter)", "#######.####", 12.5, "     12.5000"},
      // The mask's "." is an input position too: ten digits fill it, the lowest seven stay.
      {R"("9876543210" Enter)", "#######.##", 6543210, "6543210.00"},
      {R"("-" Enter)", "#######", 0, "      0"},        // a lone minus sign is 0
      {R"("-" Enter)", "$######.##", 0, "     $0.00"},  // and so is "-."
      {R"("-0" Enter)", "#######.##", 0, "      0.00"},
      {R"(CtrlEnd Enter)", "$######.##", 0, "      $.00"},
  };
  for (const Case& c : cases) {
    // Each case boots again, so no keys or cells are left over from the one before.
    Start(c.keys);
    const RealRun run = ShowThenReal('C', 149.95, c.mask);
    EXPECT_EQ(run.exit_key, 28) << c.keys;
    EXPECT_DOUBLE_EQ(run.value, c.value) << c.keys << " in " << c.mask;
    // -0.0 compares equal to 0, so the value check above would let it pass; only the sign bit
    // tells them apart, as for "-0".
    EXPECT_FALSE(run.value == 0 && std::signbit(run.value)) << c.keys;
    EXPECT_EQ(Field(c.mask.size()), c.screen) << c.keys << " in " << c.mask;
  }
}

TEST_F(TypedEntryTest, MaskWithoutAPointShowsTheIntegerAndKeepsTheFraction) {
  Start("Enter");
  EXPECT_EQ(Real('W', 7, "@@@@").value, 7);
  EXPECT_EQ(Field(4), "0007");
  // The four cells show only 0007, so the .25 has to come from decimals kept beside the shown
  // text.
  EXPECT_DOUBLE_EQ(Real('R', 7.25, "@@@@").value, 7.25);  // four decimals, unedited
  EXPECT_EQ(Field(4), "0007");
}

TEST_F(TypedEntryTest, VariableIsLeftAloneWhereNothingCanBeEdited) {
  // The script is empty, so none of these calls has a key to take.
  Start();
  RealRun run = Real('Z', 1234.567, "$######.##");
  EXPECT_EQ(run.exit_key, 255);
  EXPECT_EQ(run.value, 1234.567);
  run = Real('R', 1234.567, "");
  EXPECT_EQ(run.exit_key, 0);
  EXPECT_EQ(run.value, 1234.567);
  // 1234.567 has too many digits for "###.#", and the variable still keeps all of them.
  run = Real('v', 1234.567, "###.#");
  EXPECT_EQ(run.value, 1234.567);
}

TEST_F(TypedEntryTest, ValueTooLargeForTheTextIsKeptUnlessRetyped) {
  Start("Enter");
  // 1e300 has 301 digits before the point and the mask has ten cells, so reading the text back
  // would lose the value; Enter alone must not store it.
  EXPECT_EQ(ShowThenReal('R', 1e300, "#######.##").value, 1e300);
  Start(R"("42" Enter)");
  EXPECT_DOUBLE_EQ(ShowThenReal('C', 1e300, "#######.##").value, 42);
}

TEST_F(TypedEntryTest, StringComesBackWithTheFullLengthOfTheMaskWhenModified) {
  const std::string mask(21, '#');
  Start(R"("Hi" Enter)");
  std::uint16_t key = 0, pos = 1;
  std::string text = "Quorvantix 5.5";
  MapString('W', kCol, kRow, kStatusRow, 14, 0, 15, 4, key, pos, text, mask);
  EXPECT_EQ(Field(21), "Quorvantix 5.5       ");
  MapString('C', kCol, kRow, kStatusRow, 14, 0, 15, 4, key, pos, text, mask);
  // The two typed characters are padded with 19 spaces to the mask's 21, so the old text's tail is
  // gone.
  EXPECT_EQ(text, "Hi" + std::string(19, ' '));
  EXPECT_EQ(Field(21), text);

  Start("Enter");
  text = "Quorvantix 5.5";
  MapString('R', kCol, kRow, kStatusRow, 14, 0, 15, 4, key, pos, text, mask);
  EXPECT_EQ(text, "Quorvantix 5.5");  // unmodified: as it was

  Start("Del Enter");
  // The field fills columns 1 to 80 of row 5. Del removes the first m, the other 79 move left and
  // a space fills the last cell.
  text = std::string(90, 'm');
  MapString('W', 1, 5, 0, 14, 0, 15, 4, key, pos, text, std::string(90, '#'));
  MapString('R', 1, 5, 0, 14, 0, 15, 4, key, pos, text, std::string(90, '#'));
  EXPECT_EQ(text, std::string(79, 'm') + " ");  // the mask is cut to 80 characters
  // Characters 81 to 90 would have landed at the start of row 6, which must stay blank.
  EXPECT_EQ(Cells(1, 6, 10), std::string(10, ' '));
}

TEST_F(TypedEntryTest, MonochromeScreenEditsInBlackOnLightGrey) {
  MachineConfig config;
  config.adapter = AdapterKind::kMda;
  Start(R"("5")", config);
  ASSERT_EQ(ScreenKind, 'M');
  Real('W', 44.3, "#######.####");
  EXPECT_EQ(Field(12), "     44.3000");
  const RealRun run = Real('T', 44.3, "#######.####", 0, 7);
  // The low byte is the scan code of the 5 key and the high byte its character, so the sum is
  // 0x3506; no Enter was needed to leave the field.
  EXPECT_EQ(run.exit_key, 0x06 + 256 * '5');
  EXPECT_EQ(Field(12), "5    44.3000");
  // Attributes sit in the odd bytes of the monochrome buffer, and 0x70 is foreground 0 plus 16
  // times background 7, the two colours passed to Real.
  EXPECT_EQ(Mem().Read8(0xB0000 + ((kRow - 1) * 80 + kCol - 1) * 2 + 1), 0x70);
  EXPECT_EQ(Mem().Read8(0xB0000 + ((kRow - 1) * 80 + kCol - 1 + 7) * 2 + 1), 0x70);  // "."
}

}  // namespace
}  // namespace qx::test
