// Writing at the cursor: wrapping and scrolling inside the console window in every cursor mode,
// FastString keeping the attributes, FastAtt stopping at the window's last cell, GetAtt on a
// display page, and the page found from the BIOS data area.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/fast_write.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

struct Text {
  int col, row;  // from 0
  const char* text;
};

struct Rect {
  int x1, y1, x2, y2;  // from 1
};
struct Cell {
  int col, row;  // from 0
};

struct WriteCase {
  const char* name;
  Rect window;  // the console window
  Cell from;    // the cursor before
  std::string_view text;
  std::int16_t mode;
  Cell cursor;                                  // the cursor after
  int screen_scrolls;                           // whole-screen scrolls (marker column 40 of row 0)
  std::vector<Text> expect;                     // where the text is afterwards
  std::optional<int> blank_row = std::nullopt;  // a row left blank in TextAttr by the scroll
};

constexpr Rect kFull{1, 1, 80, 25};
constexpr Rect kSmall{10, 5, 14, 6};  // five columns, two rows

constexpr std::string_view k80 =
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678X";
constexpr const char* kTen = "0123456789";
constexpr std::uint8_t kAttr = 0x1E;  // FastWrite(…, 14, 1, …)

class FastWriteTest : public ScreenTest, public ::testing::WithParamInterface<WriteCase> {
 protected:
  // Every row r carries marker 'A' + r at column 40 (from 0), so scrolling shows at row 0.
  static void MarkRows() {
    for (int r = 0; r < 25; ++r) PutCells(41, r + 1, std::string(1, char('A' + r)), 0x07);
  }
};

TEST_P(FastWriteTest, WrapsScrollsAndPlacesTheCursor) {
  const WriteCase& c = GetParam();
  MarkRows();
  TextAttr = 0x5A;
  Window(c.window.x1, c.window.y1, c.window.x2, c.window.y2);
  PlaceCursor(c.from.col, c.from.row);
  FastWrite(c.text, 14, 1, c.mode);
  EXPECT_EQ(Cursor(), std::make_pair(c.cursor.col + 1, c.cursor.row + 1));
  EXPECT_EQ(CharAt(41, 1), 'A' + c.screen_scrolls);
  for (const Text& t : c.expect) {
    const std::string_view want(t.text);
    EXPECT_EQ(RowText(t.row + 1, t.col + 1, t.col + static_cast<int>(want.size())), want)
        << "row " << t.row;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(AttrAt(t.col + 1 + static_cast<int>(i), t.row + 1), kAttr) << "row " << t.row;
    }
  }
  if (c.blank_row) {
    EXPECT_EQ(RowText(*c.blank_row + 1), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttrAt(col, *c.blank_row + 1), 0x5A);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, FastWriteTest,
    ::testing::Values(
        // The first character at the corner wraps below the bottom row: one scroll at once.
        WriteCase{"Mode1Corner", kFull, {79, 24}, "ab", 1, {1, 24}, 1,
                  {{79, 23, "a"}, {0, 24, "b"}}},
        WriteCase{"Mode2Corner", kFull, {79, 24}, "ab", 2, {0, 24}, 2,
                  {{79, 22, "a"}, {0, 23, "b"}}},
        WriteCase{"Mode3Corner", kFull, {79, 24}, "ab", 3, {79, 24}, 1,
                  {{79, 23, "a"}, {0, 24, "b"}}},
        // A whole bottom row: written, then scrolled up; the cursor stays below the text.
        WriteCase{"Mode3BottomRow", kFull, {0, 24}, k80, 3, {0, 24}, 1, {{0, 23, k80.data()}}, 24},
        WriteCase{"Mode1BottomRow", kFull, {0, 24}, k80, 1, {0, 24}, 1, {{0, 23, k80.data()}}, 24},
        // Ending on the right column: the wrap and the new line both count, one row between.
        WriteCase{"Mode2RightColumn", kFull, {70, 5}, kTen, 2, {0, 7}, 0, {{70, 5, kTen}}},
        WriteCase{"Mode2RightColumnBottom", kFull, {70, 24}, kTen, 2, {0, 24}, 2, {{70, 22, kTen}}},
        WriteCase{"EmptyMode1", kFull, {5, 5}, "", 1, {5, 5}, 0, {}},
        WriteCase{"EmptyMode2", kFull, {5, 5}, "", 2, {0, 6}, 0, {}},
        WriteCase{"EmptyMode3", kFull, {5, 5}, "", 3, {5, 5}, 0, {}},
        WriteCase{"EmptyMode2OnBottomRow", kFull, {5, 24}, "", 2, {0, 24}, 1, {}},
        WriteCase{"Mode0IsMode2", kFull, {10, 3}, "ab", 0, {0, 4}, 0, {{10, 3, "ab"}}},
        WriteCase{"Mode7IsMode2", kFull, {10, 3}, "ab", 7, {0, 4}, 0, {{10, 3, "ab"}}},
        WriteCase{"ModeHighByteIgnored", kFull, {10, 3}, "ab", 0x0103, {10, 3}, 0, {{10, 3, "ab"}}},
        // Inside a small window only the window scrolls.
        WriteCase{"WindowScrollsAlone", kSmall, {12, 5}, "abcd", 1, {11, 5}, 0,
                  {{12, 4, "ab"}, {9, 5, "cd"}}},
        // Writing starts at a cursor outside the window; the first wrap brings it inside.
        WriteCase{"StartsOutsideWindow", kSmall, {12, 2}, "abcd", 1, {11, 3}, 0,
                  {{12, 2, "ab"}, {9, 3, "cd"}}}),
    [](const auto& tc) { return std::string(tc.param.name); });
// clang-format on

class CursorWriteTest : public ScreenTest {};

TEST_F(CursorWriteTest, FastStringKeepsAttributesAndWrapsLikeFastWrite) {
  PutCells(79, 25, "xy", 0x4E);
  PutCells(1, 1, "ABC", 0x2F);
  PlaceCursor(78, 24);
  FastString("cde", 1);
  // "cd" on the last two cells, scrolled up with their attributes; "e" on the new bottom row in
  // the attribute the scroll gave it.
  EXPECT_EQ(RowText(24, 79, 80), "cd");
  EXPECT_EQ(AttrAt(79, 24), 0x4E);
  EXPECT_EQ(AttrAt(80, 24), 0x4E);
  EXPECT_EQ(CharAt(1, 25), 'e');
  EXPECT_EQ(AttrAt(1, 25), TextAttr);
  EXPECT_EQ(Cursor(), std::make_pair(2, 25));
  PlaceCursor(0, 0);
  FastString("ab", 3);
  EXPECT_EQ(RowText(1, 1, 3), "ab ");
  EXPECT_EQ(AttrAt(1, 1), 0x07);  // row 1 came up from row 2 with the scroll
}

TEST_F(CursorWriteTest, FastAttStopsAtTheWindowsLastCellWithoutScrolling) {
  Window(11, 6, 30, 10);  // R = 29, B = 9 from 0
  PutCells(11, 6, "top", 0x07);
  PlaceCursor(27, 9);
  FastAtt(10, 15, 4);
  EXPECT_EQ(AttrAt(28, 10), 0x4F);
  EXPECT_EQ(AttrAt(29, 10), 0x4F);
  EXPECT_EQ(AttrAt(30, 10), 0x4F);
  EXPECT_EQ(AttrAt(11, 10), 0x07);  // the wrap did not go on
  EXPECT_EQ(AttrAt(27, 10), 0x07);
  EXPECT_EQ(RowText(6, 11, 13), "top");  // no scroll
  EXPECT_EQ(Cursor(), std::make_pair(28, 10));
}

TEST_F(CursorWriteTest, FastAttWrapsInsideTheWindow) {
  Window(11, 6, 30, 10);
  PlaceCursor(28, 6);
  FastAtt(4, 1, 2);
  EXPECT_EQ(AttrAt(29, 7), 0x21);
  EXPECT_EQ(AttrAt(30, 7), 0x21);
  EXPECT_EQ(AttrAt(11, 8), 0x21);
  EXPECT_EQ(AttrAt(12, 8), 0x21);
  EXPECT_EQ(AttrAt(13, 8), 0x07);
  EXPECT_EQ(AttrAt(31, 7), 0x07);
}

TEST_F(CursorWriteTest, WritersUseTheActivePageAndItsCursor) {
  Registers r{};
  r.ax = 0x0501;  // show page 1
  Intr(0x10, r);
  constexpr std::uint32_t kPage1 = 0xB8000 + 4096;
  PlaceCursor(3, 2);  // page 1's cursor
  Mem().Write8(kPage1 + (2 * 80 + 3) * 2 + 1, 0x9C);
  Mem().Write8(0xB8000 + (2 * 80 + 3) * 2 + 1, 0x17);
  std::int16_t fg = -1, bg = -1;
  GetAtt(fg, bg);
  EXPECT_EQ(fg, 12);
  EXPECT_EQ(bg, 9);
  FastWrite("hi", 2, 0, 1);
  EXPECT_EQ(RowText(3, 4, 5, kPage1), "hi");
  EXPECT_EQ(AttrAt(4, 3, kPage1), 0x02);
  EXPECT_EQ(RowText(3, 4, 5), "  ");  // page 0 untouched
  EXPECT_EQ(BiosWord(bda::kCursorPos + 2), 0x0205);
  EXPECT_EQ(BiosWord(bda::kCursorPos), 0x0000);
}

TEST_F(CursorWriteTest, RowLengthComesFromTheBiosColumnCount) {
  Registers r{};
  r.ax = 0x0001;  // 40 columns
  Intr(0x10, r);
  PlaceCursor(5, 2);
  FastWrite("ab", 7, 0, 1);
  EXPECT_EQ(Mem().Read8(0xB8000 + (2 * 40 + 5) * 2), 'a');
  EXPECT_EQ(Mem().Read8(0xB8000 + (2 * 40 + 6) * 2), 'b');
  EXPECT_EQ(Cursor(), std::make_pair(8, 3));
}

TEST_F(CursorWriteTest, MonochromeEquipmentWritesToB000EvenInAColourMode) {
  SetBiosWord(bda::kEquipment, BiosWord(bda::kEquipment) | 0x30);
  PlaceCursor(0, 0);
  FastWrite("m", 7, 0, 3);
  EXPECT_EQ(Mem().Read8(0xB0000), 'm');
  EXPECT_EQ(CharAt(1, 1), ' ');
}

TEST_F(CursorWriteTest, ClearWindowBlanksTheWindowInTextAttrAndLeavesTheCursor) {
  PutCells(1, 1, std::string(80, '#'), 0x07);
  PutCells(1, 2, std::string(80, '#'), 0x07);
  Window(3, 1, 5, 1);
  PlaceCursor(10, 10);
  TextAttr = 0x3B;
  ClearWindow();
  EXPECT_EQ(RowText(1, 1, 6), "##   #");
  EXPECT_EQ(AttrAt(3, 1), 0x3B);
  EXPECT_EQ(AttrAt(6, 1), 0x07);
  EXPECT_EQ(RowText(2, 1, 6), "######");
  EXPECT_EQ(Cursor(), std::make_pair(11, 11));
}

TEST_F(CursorWriteTest, LongTextIsCutAt255Characters) {
  PlaceCursor(0, 0);
  FastWrite(std::string(300, 'z'), 7, 0, 1);
  EXPECT_EQ(Cursor(), std::make_pair(256 - 240, 4));  // 255 cells: three rows and 15
  EXPECT_EQ(CharAt(15, 4), 'z');
  EXPECT_EQ(CharAt(16, 4), ' ');
}

}  // namespace
}  // namespace qx::test
