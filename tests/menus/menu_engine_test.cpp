// The menu bar engine on screens built in each test: which item the bar lands on, what it
// paints, and what it leaves alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <quorvantix/menus/menu_engine.h>
#include <quorvantix/platform/console.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Drives RMenuMaker with one-letter commands on text written straight into video memory, then
// reads back the item number, Position and the cells in the bar's attribute. The fixture keeps
// item, position and save between calls, so each command starts from the state the one before it
// left. A table of command sequences covers movement and search; the other tests change the
// screen, the rectangle, the attributes, the page or the adapter. Text has to be on the screen
// before the command that looks for it, and this attribute must differ from the bar's, or
// Highlighted would count plain cells.
constexpr std::uint8_t kScreenAttr = 0x07;
constexpr std::uint8_t kBarAttr = 0x70;  // black on light grey
constexpr std::uint32_t kColorPage = 0xB8000;

class MenuEngineTest : public MachineTest {
 protected:
  static void Put(int col, int row, std::string_view text, std::uint8_t attr = kScreenAttr,
                  std::uint32_t page = kColorPage) {
    for (char c : text) {
      // A cell is a character byte and then an attribute byte: (5, 3) is at (2 * 80 + 4) * 2 =
      // 328. Text that passes column 80 goes on in the next row.
      const std::uint32_t at = page + ((row - 1) * 80 + (col - 1)) * 2;
      Mem().Write8(at, static_cast<std::uint8_t>(c));
      Mem().Write8(at + 1, attr);
      ++col;
    }
  }
  // The characters of every cell that carries the bar's attribute, in reading order.
  static std::string Highlighted(std::uint32_t page = kColorPage) {
    std::string s;
    // 80 x 25 cells of two bytes make 4000. A cell is told by its attribute alone, so no test text
    // may use 70h for itself.
    for (std::uint32_t off = 0; off < 4000; off += 2)
      if (Mem().Read8(page + off + 1) == kBarAttr) s += static_cast<char>(Mem().Read8(page + off));
    return s;
  }
  static std::uint16_t Offset(int col, int row) {
    // Counted from the start of the page, as Position is: (15, 5) gives 4 * 160 + 28 = 668.
    return static_cast<std::uint16_t>((row - 1) * 160 + (col - 1) * 2);
  }

  // Six items in a rectangle (5, 3)-(60, 10), numbered in reading order:
  //   row 3: [Red]  [Green]  [Blue]       1 2 3
  //   row 4:        [Cyan]                  4
  //   row 5: [Black][White]               5 6
  static void ColourMenu() {
    // Red and Black share column 5, Green, Cyan and White share column 15, and Blue is alone in
    // column 25. The expected results of U and D rest on these columns.
    Put(5, 3, "[Red]");
    Put(15, 3, "[Green]");
    Put(25, 3, "[Blue]");
    Put(15, 4, "[Cyan]");
    Put(5, 5, "[Black]");
    Put(15, 5, "[White]");
  }

  // The colours passed on, 0 on 7, make kBarAttr, so Highlighted sees the bar. A test with its own
  // rectangle passes it again with each command, because the search is held to the rectangle of
  // that call.
  void Run(char cmd, std::uint8_t search = '#', std::uint16_t x1 = 5, std::uint16_t y1 = 3,
           std::uint16_t x2 = 60, std::uint16_t y2 = 10) {
    RMenuMaker(x1, y1, x2, y2, cmd, 0, 7, '[', ']', search, item, position, save);
  }

  std::int16_t item = 0;
  std::uint16_t position = 0;
  MenuBarSave save;
};

struct Step {
  char cmd;
  // Without a value the command gets the Item that the previous step left.
  std::optional<std::int16_t> set_item = std::nullopt;  // the caller's Item before the command
  std::uint8_t search = '#';
};

struct EngineCase {
  const char* name;
  std::vector<Step> steps;
  std::int16_t item;
  std::string bar;  // the text under the bar afterwards
  int col, row;     // where Position points
};
// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// case.
void PrintTo(const EngineCase& c, std::ostream* os) {
  *os << c.name;
}

class EngineTable : public MenuEngineTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineTable, BarEndsWhereExpected) {
  const EngineCase& c = GetParam();
  ColourMenu();
  // The steps share one screen and one saved bar, and only the end state is checked.
  for (const Step& s : c.steps) {
    if (s.set_item) item = *s.set_item;
    Run(s.cmd, s.search);
  }
  EXPECT_EQ(item, c.item);
  EXPECT_EQ(Highlighted(), c.bar);
  // Checked apart from the bar, since Position still tells where the moves ended when the bar is
  // off.
  EXPECT_EQ(position, Offset(c.col, c.row));
}

// D and U stay in the column, but Item changes by all the items passed in reading order. D from
// Red (1) passes Green, Blue and Cyan and lands on Black, 1 + 4 = 5. With the bar off the moves
// still count: I, B, R, D, L, R, U gives items 1, 1, 2, 4, 3, 4, 2. When no item holds the
// character, S keeps the bar where it was, while V takes it away and sets Item to 0, with Position
// left on the last item.
INSTANTIATE_TEST_SUITE_P(
    Commands, EngineTable,
    ::testing::Values(
        EngineCase{"InitialiseFindsTheFirstItem", {{'I'}}, 1, "Red", 5, 3},
        EngineCase{"RightOnTheLastItemPaintsItAgain", {{'J', 6}, {'R'}}, 6, "White", 15, 5},
        EngineCase{"LeftOnTheFirstItemPaintsItAgain", {{'I'}, {'L'}}, 1, "Red", 5, 3},
        EngineCase{"RightAndLeftStepInReadingOrder",
                   {{'I'}, {'R'}, {'R'}, {'R'}, {'L'}},
                   3,
                   "Blue",
                   25,
                   3},
        // Black is two rows below Red; Green, Blue and Cyan lie between in reading order.
        EngineCase{"DownCountsTheItemsPassed", {{'I'}, {'D'}}, 5, "Black", 5, 5},
        EngineCase{"DownOneRow", {{'I'}, {'R'}, {'D'}}, 4, "Cyan", 15, 4},
        EngineCase{"DownWithNothingBelowStays", {{'I'}, {'R'}, {'R'}, {'D'}}, 3, "Blue", 25, 3},
        EngineCase{"UpCountsTheItemsPassed", {{'J', 5}, {'U'}}, 1, "Red", 5, 3},
        EngineCase{"UpTwice", {{'J', 6}, {'U'}, {'U'}}, 2, "Green", 15, 3},
        EngineCase{"UpOnTheTopRowStays", {{'I'}, {'R'}, {'U'}}, 2, "Green", 15, 3},
        EngineCase{"JumpToAnItem", {{'J', 4}}, 4, "Cyan", 15, 4},
        EngineCase{"JumpBeyondTheCountEndsOnTheLast", {{'J', 9}}, 6, "White", 15, 5},
        EngineCase{"JumpToZeroEndsOnTheLast", {{'J', 0}}, 6, "White", 15, 5},
        EngineCase{"JumpToANegativeNumberEndsOnTheLast", {{'J', -3}}, 6, "White", 15, 5},
        EngineCase{"MoveTakesTheBarAlong", {{'I'}, {'M', 4}}, 4, "Cyan", 15, 4},
        EngineCase{"SearchFindsTheFirstHolder", {{'J', 5}, {'S', {}, 'u'}}, 3, "Blue", 25, 3},
        EngineCase{"SearchIsCaseSensitive", {{'I'}, {'S', {}, 'B'}}, 3, "Blue", 25, 3},
        EngineCase{"SearchForTheStartCharacterTakesTheFirstItem",
                   {{'J', 4}, {'S', {}, '['}},
                   1,
                   "Red",
                   5,
                   3},
        EngineCase{"SearchWithoutAHolderReturns", {{'J', 4}, {'S', {}, 'z'}}, 4, "Cyan", 15, 4},
        EngineCase{"SearchOrNothingWithoutAHolder", {{'J', 4}, {'V', {}, 'z'}}, 0, "", 15, 5},
        EngineCase{"SearchOrNothingWithAHolder", {{'I'}, {'V', {}, 'k'}}, 5, "Black", 5, 5},
        EngineCase{"EndRemovesTheBar", {{'I'}, {'R'}, {'E'}}, 2, "", 15, 3},
        EngineCase{"BarOffThenMovesPaintNothing",
                   {{'I'}, {'B'}, {'R'}, {'D'}, {'L'}, {'R'}, {'U'}},
                   2,
                   "",
                   15,
                   3},
        EngineCase{"TurnOnPaintsWhereTheMovesEnded",
                   {{'I'}, {'B'}, {'R'}, {'D'}, {'T'}},
                   4,
                   "Cyan",
                   15,
                   4},
        EngineCase{"LowerCaseCommands", {{'i'}, {'r'}, {'d'}}, 4, "Cyan", 15, 4},
        EngineCase{"LowerCaseBarOffAndOn", {{'i'}, {'b'}, {'r'}, {'t'}}, 2, "Green", 15, 3},
        EngineCase{
            "OtherLettersDoNothing", {{'I'}, {'R'}, {'X'}, {'z'}, {'1'}}, 2, "Green", 15, 3}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MenuEngineTest, NoStartCharacterLeavesItemZeroAndPaintsNothing) {
  // There is an end character but no start character, so there is no item to find.
  Put(5, 3, "Red Green Blue]");
  for (char cmd : {'I', 'J'}) {
    // Values unlike a fresh start: the 3 has to become 0, while the 1234 has to survive.
    item = 3;
    position = 1234;
    Run(cmd);
    EXPECT_EQ(item, 0) << cmd;
    EXPECT_EQ(position, 1234) << cmd;
    EXPECT_EQ(Highlighted(), "") << cmd;
  }
}

TEST_F(MenuEngineTest, ItemsOutsideTheRectangleAreNotFound) {
  ColourMenu();
  Run('I', '#', 10, 3, 60, 10);  // Red and Black start in column 5
  EXPECT_EQ(item, 1);
  EXPECT_EQ(Highlighted(), "Green");
  // Items are numbered within the rectangle, so here Green is 1, Blue 2 and Cyan 3.
  Run('D', '#', 10, 3, 60, 10);
  EXPECT_EQ(item, 3);  // Green -> Cyan, passing Blue
  EXPECT_EQ(Highlighted(), "Cyan");
}

TEST_F(MenuEngineTest, CommandsOnAChangedScreenDoNothing) {
  ColourMenu();
  Run('I');
  Put(5, 3, "X", kScreenAttr);  // the start character under Position is gone
  // J is left out along with I: both look through the rectangle afresh and need no start character
  // under Position, as the table's cases that begin with J show.
  for (char cmd : {'R', 'D', 'M', 'S', 'E', 'B', 'T'}) {
    Run(cmd, 'u');
    EXPECT_EQ(item, 1) << cmd;
    EXPECT_EQ(position, Offset(5, 3)) << cmd;
    EXPECT_EQ(Highlighted(), "Red") << cmd;  // nothing removed, nothing moved
  }
}

TEST_F(MenuEngineTest, BarKeepsTheTextAndRestoresEveryAttribute) {
  Put(5, 3, "[");
  // Two attributes in one item show that each cell gets its own back, not one value for the whole
  // bar.
  Put(6, 3, "Ab", 0x1E);
  Put(8, 3, "cd", 0x4F);
  Put(10, 3, "]", 0x1E);
  Run('I');
  EXPECT_EQ(RowText(3, 5, 10), "[Abcd]");
  EXPECT_EQ(Highlighted(), "Abcd");
  EXPECT_EQ(AttrAt(5, 3), kScreenAttr);  // neither marker is painted
  EXPECT_EQ(AttrAt(10, 3), 0x1E);
  Run('E');
  EXPECT_EQ(AttrAt(6, 3), 0x1E);
  EXPECT_EQ(AttrAt(7, 3), 0x1E);
  EXPECT_EQ(AttrAt(8, 3), 0x4F);
  EXPECT_EQ(AttrAt(9, 3), 0x4F);
}

TEST_F(MenuEngineTest, BarAttributeTakesTheBlinkBitFromABrightBackground) {
  Put(5, 3, "[Red]");
  RMenuMaker(1, 1, 80, 25, 'I', 14, 9, '[', ']', '#', item, position, save);
  // Text colour 14 fills the low four bits. Background 9 is 8 + 1: the 1 gives 10h and the 8 lands
  // in the blink bit, 80h, so the sum is 9Eh.
  EXPECT_EQ(AttrAt(6, 3), 0x9E);
}

TEST_F(MenuEngineTest, EndCharacterOutsideTheRectangleRunsTheBarForEightyCells) {
  Put(5, 3, "[A long item]");  // the end character is in column 17, outside (5, 3)-(12, 3)
  Run('I', '#', 5, 3, 12, 3);
  int painted = 0;
  for (std::uint32_t off = 0; off < 4000; off += 2)
    painted += Mem().Read8(kColorPage + off + 1) == kBarAttr ? 1 : 0;
  // Columns 6 to 80 of row 3 are 75 cells, and the other five are columns 1 to 5 of row 4.
  EXPECT_EQ(painted, 80);
  EXPECT_EQ(AttrAt(6, 3), kBarAttr);  // the first cell after the start character
  EXPECT_EQ(AttrAt(5, 4), kBarAttr);  // the 80th, wrapped into the next row
  EXPECT_EQ(AttrAt(6, 4), kScreenAttr);
  Run('E', '#', 5, 3, 12, 3);
  EXPECT_EQ(Highlighted(), "");
}

TEST_F(MenuEngineTest, RectangleBeyondTheScreenStaysOnThePage) {
  // Bytes beyond the 80 x 25 page: a start character at offset 4000 and a pattern after it.
  for (std::uint32_t off = 4000; off < 4096; off += 2) {
    // Any search that ran past the page would find an item here, so the Item of 0 below shows that
    // it stopped at the page's end.
    Mem().Write8(kColorPage + off, '[');
    Mem().Write8(kColorPage + off + 1, 0x5A);
  }
  Run('I', '#', 1, 1, 255, 255);
  EXPECT_EQ(item, 0);

  // The start character is at offset 3988 and the e ends at 3999, the page's last byte. The bar
  // therefore stops after five cells instead of running for eighty.
  Put(75, 25, "[abcde");  // no end character before the page ends
  Run('I', '#', 1, 1, 255, 255);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(Highlighted(), "abcde");
  for (char cmd : {'R', 'D', 'S', 'E'}) Run(cmd, 'q', 1, 1, 255, 255);
  // Neither painting nor restoring may have touched the bytes past the page, whichever command
  // ran.
  for (std::uint32_t off = 4000; off < 4096; off += 2) {
    ASSERT_EQ(Mem().Read8(kColorPage + off), '[') << off;
    ASSERT_EQ(Mem().Read8(kColorPage + off + 1), 0x5A) << off;
  }
}

TEST_F(MenuEngineTest, ItemInColumnEightyEndsTheStepping) {
  // The start character takes the row's last cell, so the item's text begins in column 1 of the
  // next row.
  Put(80, 3, "[");
  Put(1, 4, "x]");
  Put(5, 5, "[Next]");
  Run('I', '#', 1, 1, 80, 25);
  Run('R', '#', 1, 1, 80, 25);
  // [Next] lies further on in the rectangle, yet R does not reach it and the bar stays on the x.
  EXPECT_EQ(item, 1);
  EXPECT_EQ(position, Offset(80, 3));
  EXPECT_EQ(Highlighted(), "x");
}

// Saved attributes FEh FFh are the bytes of the "off" value; the bar must still come off.
TEST_F(MenuEngineTest, SavedAttributesThatSpellOffStillComeBack) {
  Put(5, 3, "[");
  Put(6, 3, "a", 0xFE);
  Put(7, 3, "b", 0xFF);
  Put(8, 3, "c]", kScreenAttr);
  Run('I');
  EXPECT_EQ(Highlighted(), "abc");
  // While the bar is on, the switch must not read as off, whatever attributes were saved;
  // otherwise E would take the bar for one already removed.
  EXPECT_NE(save.Switch, kMenuBarOff);
  Run('E');
  EXPECT_EQ(AttrAt(6, 3), 0xFE);
  EXPECT_EQ(AttrAt(7, 3), 0xFF);
  EXPECT_EQ(AttrAt(8, 3), kScreenAttr);
  // T after E paints the bar again at the item where it was.
  Run('T');
  EXPECT_EQ(Highlighted(), "abc");
}

TEST_F(MenuEngineTest, WorksOnTheActivePageFromTheBiosDataArea) {
  // Pages start 4096 bytes apart although the cells fill only 4000.
  const std::uint32_t page1 = kColorPage + 4096;
  SetBiosByte(bda::kActivePage, 1);
  // A decoy: a search of page 0 would also give item 1, but with Position at row 3.
  Put(5, 3, "[Zero]");  // page 0
  Put(5, 7, "[One]", kScreenAttr, page1);
  Run('I');
  EXPECT_EQ(item, 1);
  // Position leaves out the page's start: (5, 7) is 6 * 160 + 8 = 968 on either page.
  EXPECT_EQ(position, Offset(5, 7));
  EXPECT_EQ(Highlighted(page1), "One");
  EXPECT_EQ(Highlighted(), "");
}

TEST_F(MenuEngineTest, MonochromeEquipmentUsesSegmentB000) {
  MachineConfig mda;
  mda.adapter = AdapterKind::kMda;
  Boot(mda);
  const std::uint32_t mono = 0xB0000;
  // The same offsets as on a colour adapter; only the base address differs.
  Put(5, 3, "[Mono]", kScreenAttr, mono);
  Run('I');
  EXPECT_EQ(item, 1);
  EXPECT_EQ(Highlighted(mono), "Mono");
}

// Retrace waits cost port reads of 3DAh, which the clock charges.
struct SnowCase {
  const char* name;
  AdapterKind adapter;
  bool check_snow;
  bool waits;
};
void PrintTo(const SnowCase& c, std::ostream* os) {
  *os << c.name;
}

class EngineSnow : public MenuEngineTest, public ::testing::WithParamInterface<SnowCase> {};

TEST_P(EngineSnow, WaitsForTheRetraceOnlyOnAColourAdapterWithCheckSnow) {
  MachineConfig config;
  config.adapter = GetParam().adapter;
  Boot(config);
  const std::uint32_t page = GetParam().adapter == AdapterKind::kMda ? 0xB0000 : kColorPage;
  Put(5, 3, "[Item]", kScreenAttr, page);
  CheckSnow = GetParam().check_snow;
  // Read after the screen is written, so that the difference holds the command's own time and
  // nothing else.
  const Micros before = machine().clock().Now();
  Run('I');
  const Micros spent = machine().clock().Now() - before;
  EXPECT_EQ(Highlighted(page), "Item");
  if (GetParam().waits) {
    // 14 accesses (the start character, three for each of the four bar cells, the end
    // character), each after at least two status reads.
    EXPECT_GE(spent, kPortAccessCost * 14 * 2);
  } else {
    // Plain video memory accesses cost no time on this clock, so a single status read would
    // already show.
    EXPECT_EQ(spent, 0);
  }
}

// The last case has the flag on as well, to show that the flag alone brings no waits on a
// monochrome adapter.
INSTANTIATE_TEST_SUITE_P(
    Adapters, EngineSnow,
    ::testing::Values(SnowCase{"CgaWithCheckSnow", AdapterKind::kCga, true, true},
                      SnowCase{"CgaWithout", AdapterKind::kCga, false, false},
                      SnowCase{"MdaWithCheckSnow", AdapterKind::kMda, true, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
