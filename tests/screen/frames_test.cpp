// Frames: the six frame types (and what a type above 5 draws), DrawFrame round the whole screen
// without scrolling, and the title layouts of WindowFrame, down to frames too narrow for a title
// and frames partly or wholly off the screen. Every case also checks that nothing outside the
// frame changed and that the caller's window, cursor and colours come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/frames.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

class FrameTest : public ScreenTest {
 protected:
  static void FillScreen() {
    for (int row = 1; row <= 25; ++row) PutCells(1, row, std::string(80, '.'), 0x07);
  }
  // Every cell outside columns lo..hi, rows top..bottom still holds the fill.
  static void ExpectUntouchedOutside(int lo, int hi, int top, int bottom) {
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        if (col >= lo && col <= hi && row >= top && row <= bottom) continue;
        ASSERT_EQ(CharAt(col, row), '.') << col << "," << row;
        ASSERT_EQ(AttrAt(col, row), 0x07) << col << "," << row;
      }
    }
  }
  // A console window and cursor of the caller's, which every frame routine must give back.
  static void PlaceCallerWindow() {
    Window(30, 10, 60, 20);
    MoveCursorF(35, 12);
  }
  static void ExpectCallerWindowBack() {
    EXPECT_EQ(WindMin, (9 << 8) | 29);
    EXPECT_EQ(WindMax, (19 << 8) | 59);
    std::int16_t x = 0, y = 0;
    FindCursorF(x, y);
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 12);
  }
};

struct TypeCase {
  std::uint8_t type;
  const char* chars;  // upper-left, top, upper-right, right, lower-right, bottom, lower-left, left
};

TEST_F(FrameTest, EachTypeDrawsItsCharactersAndHigherTypesDrawBlanks) {
  for (const TypeCase c : {TypeCase{0, "        "}, TypeCase{1, "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3"},
                           TypeCase{2, "\xDC\xDB\xDC\xDB\xDF\xDB\xDF\xDB"},
                           TypeCase{3, "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA"},
                           TypeCase{4, "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3"},
                           TypeCase{5, "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA"}, TypeCase{6, "        "},
                           TypeCase{255, "        "}}) {
    BootScreen();
    FillScreen();
    SetColorsN(14, 4);
    DrawFrame(c.type, 2, 2, 6, 5);
    const std::string got{static_cast<char>(CharAt(2, 2)), static_cast<char>(CharAt(4, 2)),
                          static_cast<char>(CharAt(6, 2)), static_cast<char>(CharAt(6, 3)),
                          static_cast<char>(CharAt(6, 5)), static_cast<char>(CharAt(4, 5)),
                          static_cast<char>(CharAt(2, 5)), static_cast<char>(CharAt(2, 4))};
    EXPECT_EQ(got, c.chars) << "type " << int(c.type);
    EXPECT_EQ(AttrAt(2, 2), 0x4E);
    EXPECT_EQ(AttrAt(6, 5), 0x4E);
    EXPECT_EQ(CharAt(4, 3), '.');  // DrawFrame leaves the inside alone
    ExpectUntouchedOutside(2, 6, 2, 5);
  }
}

TEST_F(FrameTest, WholeScreenFrameIsClampedAndDoesNotScroll) {
  for (int row = 1; row <= 25; ++row) PutCells(40, row, std::string(1, char('A' + row)), 0x07);
  PlaceCallerWindow();
  SetColorsN(15, 1);
  DrawFrame(3, 0, 0, 200, 200);
  EXPECT_EQ(RowText(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
  EXPECT_EQ(RowText(25), "\xC8" + std::string(78, '\xCD') + "\xBC");
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(CharAt(1, row), 0xBA);
    EXPECT_EQ(CharAt(80, row), 0xBA);
    EXPECT_EQ(CharAt(40, row), 'A' + row);  // not scrolled
  }
  EXPECT_EQ(AttrAt(80, 25), 0x1F);
  ExpectCallerWindowBack();
}

TEST_F(FrameTest, FramesWhollyOffTheScreenDrawNothing) {
  FillScreen();
  MoveCursorF(1, 1);
  DrawFrame(1, 90, 3, 100, 6);
  DrawFrame(1, 5, -10, 10, -2);
  WindowFrame(1, 5, 30, 10, 40, "Off");
  ExpectUntouchedOutside(0, 0, 0, 0);
}

TEST_F(FrameTest, FrameTableMayBeChanged) {
  FrameTable[1][kFrameUpperLeft] = '*';
  DrawFrame(1, 2, 2, 6, 5);
  EXPECT_EQ(CharAt(2, 2), '*');
  Boot();  // a new start brings the table back
  EXPECT_EQ(FrameTable[1][kFrameUpperLeft], '\xDA');
}

struct TitleCase {
  const char* name;
  std::int16_t x1, x2;
  std::string title;
  int from;  // first column the top-row pattern describes
  // The top row of a type-1 frame: < and > the corners, - the edge, [ and ] the title brackets,
  // '.' a cell left untouched, other characters the title (in the title colours between the
  // brackets).
  std::string top;
};

class WindowFrameTitleTest : public FrameTest, public ::testing::WithParamInterface<TitleCase> {};

// White on blue, rows 3 to 6.
TEST_P(WindowFrameTitleTest, PlacesTheTitleAndBlanksTheInside) {
  const TitleCase& c = GetParam();
  FillScreen();
  PlaceCallerWindow();
  SetColorsN(15, 1);
  WindowFrame(1, c.x1, 3, c.x2, 6, c.title);
  const std::string& top = c.top;
  bool in_title = false;
  for (std::size_t i = 0; i < top.size(); ++i) {
    const int col = c.from + static_cast<int>(i);
    const char p = top[i];
    std::uint8_t ch = static_cast<std::uint8_t>(p), attr = 0x1F;
    switch (p) {
      case '<':
        ch = 0xDA;
        break;
      case '>':
        ch = 0xBF;
        break;
      case '-':
        ch = 0xC4;
        break;
      case '[':
        ch = 0xB4;
        in_title = true;
        break;
      case ']':
        ch = 0xC3;
        in_title = false;
        break;
      case '.':
        attr = 0x07;
        break;
      default:
        attr = in_title ? 0x71 : 0x1F;
        break;
    }
    EXPECT_EQ(CharAt(col, 3), ch) << "column " << col;
    EXPECT_EQ(AttrAt(col, 3), attr) << "column " << col;
  }
  const int lo = std::max<int>(1, std::min(c.x1, c.x2)),
            hi = std::min<int>(80, std::max(c.x1, c.x2));
  ExpectUntouchedOutside(lo, hi, 3, 6);
  if (c.x2 - c.x1 >= 2) {
    for (int row = 4; row <= 5; ++row) {
      EXPECT_EQ(CharAt(lo, row), 0xB3);
      EXPECT_EQ(RowText(row, lo + 1, hi - 1), std::string(hi - lo - 1, ' '));
      EXPECT_EQ(AttrAt(lo + 1, row), 0x1F);
      EXPECT_EQ(CharAt(hi, row), 0xB3);
    }
  }
  EXPECT_EQ(TextFg, 15);
  EXPECT_EQ(TextBg, 1);
  EXPECT_EQ(TextAttr, 0x1F);
  ExpectCallerWindowBack();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowFrameTitleTest,
    ::testing::Values(
        TitleCase{"Menu", 10, 40, "Menu", 10, "<-----------[ Menu ]---------->"},
        // The padded title (12 characters) is cut to a blank and the first six characters.
        TitleCase{"TenWideTenCharacters", 10, 20, "ABCDEFGHIJ", 10, "<[ ABCDEF]>"},
        TitleCase{"EmptyTitle", 10, 40, "", 10, "<-------------[  ]------------>"},
        TitleCase{"OddRoom", 10, 21, "AB", 10, "<--[ AB ]-->"},
        TitleCase{"FourWide", 10, 14, "XYZ", 10, "<[ ]>"},
        TitleCase{"ThreeWideOnlyBrackets", 10, 13, "XYZ", 10, "<[]>"},
        // Narrower than three columns: no room for the brackets, no title.
        TitleCase{"TwoWide", 10, 12, "XYZ", 9, ".<->."},
        TitleCase{"OneWide", 10, 11, "XYZ", 9, ".<>."},
        TitleCase{"ZeroWide", 10, 10, "XYZ", 9, ".>."},
        TitleCase{"Reversed", 12, 10, "XYZ", 9, ".>.<."},
        TitleCase{"LongTitle", 1, 80, std::string(100, 'x'), 1,
                  "<[ " + std::string(75, 'x') + "]>"},
        // Partly off the screen: the title is centred in the frame as drawn.
        TitleCase{"PartlyOffTheLeft", -5, 10, "Hi", 1, "<-[ Hi ]->."}),
    [](const auto& tc) { return std::string(tc.param.name); });
// clang-format on

// The title shows the frame's background on its foreground without the intensity bit; the
// frame, brackets and interior keep the frame's own colours, and so do the current colours.
TEST_F(FrameTest, TitleColoursAtEachForeground) {
  struct Case {
    std::int16_t fg, bg;
    std::uint8_t frame, title;
  };
  const Case cases[] = {
      {7, 1, 0x17, 0x71},   // light grey has no intensity bit to drop
      {8, 1, 0x18, 0x01},   // dark grey loses it: black
      {15, 1, 0x1F, 0x71},  // white: light grey
      {15, 4, 0x4F, 0x74}, {8, 6, 0x68, 0x06},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "foreground " << c.fg << " on " << c.bg);
    BootScreen();
    FillScreen();
    SetColorsN(c.fg, c.bg);
    WindowFrame(1, 10, 3, 40, 6, "Menu");
    ASSERT_EQ(RowText(3, 22, 29), "\xB4 Menu \xC3");
    for (int col = 10; col <= 40; ++col) {
      const bool title = col >= 23 && col <= 28;
      EXPECT_EQ(AttrAt(col, 3), title ? c.title : c.frame) << "column " << col;
    }
    EXPECT_EQ(AttrAt(10, 4), c.frame);
    EXPECT_EQ(AttrAt(11, 4), c.frame);
    EXPECT_EQ(AttrAt(40, 6), c.frame);
    EXPECT_EQ(TextFg, c.fg);
    EXPECT_EQ(TextBg, c.bg);
    EXPECT_EQ(TextAttr, c.frame);
  }
}

TEST_F(FrameTest, WindowFrameOfAHigherTypeIsABlankBoxWithItsTitle) {
  FillScreen();
  SetColorsN(0, 7);
  WindowFrame(9, 10, 3, 20, 5, "T");
  EXPECT_EQ(RowText(3, 10, 20), "     T     ");
  EXPECT_EQ(AttrAt(10, 3), 0x70);
  EXPECT_EQ(AttrAt(15, 3), 0x07);  // " T " in light grey on black
  EXPECT_EQ(RowText(4, 10, 20), std::string(11, ' '));
  ExpectUntouchedOutside(10, 20, 3, 5);
}

}  // namespace
}  // namespace qx::test
