// The text-mode teletype output (INT 10h AH=0Eh): where characters land, how the control
// characters move the cursor, and the scroll at the bottom of the screen.
#include <gtest/gtest.h>

#include <string>

#include <quorvantix/platform/runtime.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

void PlaceCursor(int col, int row) {  // from 1
  Registers r{};
  r.set_ah(0x02);
  r.set_dh(static_cast<std::uint8_t>(row - 1));
  r.set_dl(static_cast<std::uint8_t>(col - 1));
  Intr(0x10, r);
}

void Teletype(const std::string& text) {
  for (char c : text) {
    Registers r{};
    r.set_ah(0x0E);
    r.set_al(static_cast<std::uint8_t>(c));
    Intr(0x10, r);
  }
}

struct TeletypeCase {
  int col, row;  // where the cursor starts, from 1
  std::string text;
  int want_col, want_row;
  std::string row_text;  // the start of the row the cursor started on, afterwards
};

class TeletypeTable : public MachineTest, public ::testing::WithParamInterface<TeletypeCase> {};

TEST_P(TeletypeTable, MovesTheCursorAndWritesOnlyPrintableCharacters) {
  const TeletypeCase& c = GetParam();
  PlaceCursor(c.col, c.row);
  Teletype(c.text);
  EXPECT_EQ(Cursor(), std::make_pair(c.want_col, c.want_row));
  EXPECT_EQ(RowText(c.row, 1, static_cast<int>(c.row_text.size())), c.row_text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeletypeTable,
                         ::testing::Values(TeletypeCase{1, 3, "AB", 3, 3, "AB "},
                                           TeletypeCase{1, 3, "AB\b\bC", 2, 3, "CB "},
                                           TeletypeCase{1, 3, "\b\a", 1, 3, "  "},
                                           TeletypeCase{5, 3, "x\r", 1, 3, "    x"},
                                           TeletypeCase{5, 3, "x\n", 6, 4, "    x"},
                                           TeletypeCase{80, 3, "XY", 2, 4, " "}));

using TeletypeTest = MachineTest;

TEST_F(TeletypeTest, ALineFeedOnTheLastRowScrollsWithTheAttributeUnderTheCursor) {
  PlaceCursor(1, 1);
  Teletype("top");
  Mem().Write8(0xB8000 + (24 * 80 + 5) * 2 + 1, 0x1E);  // where the cursor stands at the line feed
  PlaceCursor(5, 25);
  Teletype("z\n");
  EXPECT_EQ(Cursor(), std::make_pair(6, 25));
  EXPECT_EQ(RowText(24, 1, 6), "    z ");  // the last row went up one
  EXPECT_EQ(RowText(1, 1, 3), "   ");      // and the first off the screen
  EXPECT_EQ(AttrAt(1, 25), 0x1E);
  EXPECT_EQ(CharAt(1, 25), ' ');
}

}  // namespace
}  // namespace qx::test
