// The colour-map editor driven by key scripts: the maps that key sequences give, and what the
// screen shows between the keys.
#include <quorvantix/colormap/edit_color_map.h>

#include <gtest/gtest.h>

#include <cmath>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/window_stack.h>
#include "colormap/editor_fixture.h"

namespace qx::test {
namespace {

struct MapCase {
  const char* name;
  const char* keys;
  std::vector<std::pair<int, int>> changes;  // Map[a] = v; every other entry the identity
  bool submitted;
};

std::vector<std::pair<int, int>> Foregrounds(int from, int to) {
  std::vector<std::pair<int, int>> v;
  for (int b = 0; b < 16; ++b) v.emplace_back(b * 16 + from, b * 16 + to);
  return v;
}

std::vector<std::pair<int, int>> Backgrounds(int from, int to) {
  std::vector<std::pair<int, int>> v;
  for (int f = 0; f < 16; ++f) v.emplace_back(from * 16 + f, to * 16 + f);
  return v;
}

class EditorMaps : public EditorTest, public testing::WithParamInterface<MapCase> {};

TEST_P(EditorMaps, KeysGiveTheMap) {
  Start(GetParam().keys);
  Edit();
  EXPECT_EQ(WindowError, kErrNone);
  EXPECT_EQ(submitted_, GetParam().submitted);
  ColorMapTable expected = IdentityTable();
  for (const auto& [a, v] : GetParam().changes) expected[a] = static_cast<std::uint8_t>(v);
  for (int a = 0; a < 256; ++a) EXPECT_EQ(map_[a], expected[a]) << "entry " << std::hex << a;
  EXPECT_EQ(Frontend().KeysLeft(), 0u);
}

// The chosen cell starts on the window's first cell (17h: foreground 7 on background 1); the
// 9Eh column is 15 cells to the right, the transparent cell 5 rows down, the shadow cell beside
// it.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorMaps,
    testing::Values(
        MapCase{"EscAtOnce", "Esc", {}, false},
        MapCase{"WholeColour", "Enter Up*3 F10", {{0x17, 0x14}}, true},
        MapCase{"EscKeepsTheChanges", "Enter Up*3 Esc", {{0x17, 0x14}}, false},
        MapCase{
            "ColourCursorStopsAtTheMenuEdges", "Enter Up*20 Right*20 F10", {{0x17, 0x70}}, true},
        MapCase{"ForegroundsOnly", "F5 Up*3 F10", Foregrounds(7, 4), true},
        MapCase{"BackgroundsOnly", "F6 Right*2 F10", Backgrounds(1, 3), true},
        MapCase{"ForegroundModeIgnoresLeftRight", "F5 Right Left Down F10", Foregrounds(7, 8),
                true},
        MapCase{"HighWholeColour", "Right*15 Enter Left F10", {{0x9E, 0x8E}}, true},
        // With a background above 7 the changes still keep the colours they do not touch.
        MapCase{"HighForegroundsKeepTheirBackgrounds", "Right*15 F5 Up F10", Foregrounds(14, 13),
                true},
        MapCase{"HighBackgroundsChangeTheirOwnRow", "Right*15 F6 Right F10", Backgrounds(9, 10),
                true},
        MapCase{"F4TurnsHighOnInTheMenu", "Enter F4 F10", {{0x17, 0x97}}, true},
        MapCase{"TransparentCellRefused", "Down*5 Enter Up Enter Up F10", {{0x17, 0x16}}, true},
        MapCase{"ShadowCellRefused", "Right Down*5 Enter Up Enter Up F10", {{0x17, 0x16}}, true},
        MapCase{"SelectionStaysInTheWindow", "Left*3 Up*3 Enter Up F10", {{0x17, 0x16}}, true},
        MapCase{
            "SelectionStopsAtTheWindowsRightEdge", "Right*40 Enter Left F10", {{0x9E, 0x8E}}, true},
        MapCase{"BackToCellsAndAnotherColour",
                "Enter Up Enter Right*5 Enter Down F10",
                {{0x17, 0x16}, {0x1E, 0x1F}},
                true},
        MapCase{"ResetWithF2", "Enter Up*3 Enter F2 F10", {}, true},
        MapCase{"MonoPreviewKeepsTheMap", "Enter Up*3 Enter F3 F3 F10", {{0x17, 0x14}}, true},
        // In the preview the colour cursor starts on the cell's colour, not its mono form.
        MapCase{"ChoosingInMonoPreview", "F3 Enter Up F10", {{0x17, 0x16}}, true},
        MapCase{"HelpThenEscGoesOn", "F1 Esc Enter Up F10", {{0x17, 0x16}}, true},
        MapCase{
            "OtherKeysDoNothing", "\"x\" Home Tab Space F7 Enter Up F10", {{0x17, 0x16}}, true}),
    [](const testing::TestParamInfo<MapCase>& tc) { return std::string(tc.param.name); });

TEST_F(EditorTest, LayoutOfTheFirstPass) {
  Start("Esc");
  Edit();
  ASSERT_EQ(KeyScreens().size(), 1u);
  const SeenScreen& s = *KeyScreens()[0];
  // The window area's frame is active (white on black), the menu's hidden (black on black).
  EXPECT_EQ(s.Char(1, 10), 0xDB);
  EXPECT_EQ(s.Attr(1, 10), 0x0F);
  EXPECT_EQ(s.Attr(51, 10), 0x0F);
  EXPECT_EQ(s.Char(80, 10), 0xDB);
  EXPECT_EQ(s.Attr(80, 10), 0x00);
  EXPECT_EQ(s.Char(20, 25), 0xDB);
  // The colour menu at (52, 2); block (c, r) at (55 + 3c, 4 + r) in attribute c * 16 + r.
  EXPECT_EQ(s.Text(2, 61, 70), "Color Menu");
  for (const auto& [c, r] : {std::pair{0, 0}, {3, 9}, {7, 15}}) {
    EXPECT_EQ(s.Char(55 + 3 * c, 4 + r), 0xFE);
    EXPECT_EQ(s.Attr(55 + 3 * c, 4 + r), c * 16 + r);
  }
  EXPECT_EQ(s.Text(20, 55, 76), "Select Color To Change");
  EXPECT_EQ(s.Text(3, 54, 78), std::string(25, ' '));
  // The working copy from (2, 2), its first cell inside the selection box at (1, 1).
  for (int row = 5; row <= 10; ++row) {
    for (int col = 10; col <= 29; ++col) {
      const auto [ch, attr] = EditorWindowCell(col, row);
      if (col <= 11 && row <= 6 && !(col == 10 && row == 5)) continue;  // the box's frame
      EXPECT_EQ(s.Char(col - 8, row - 3), ch);
      EXPECT_EQ(s.Attr(col - 8, row - 3), attr);
    }
  }
  EXPECT_EQ(s.Char(1, 1), 0xDA);
  EXPECT_EQ(s.Char(3, 3), 0xD9);
  EXPECT_EQ(s.Attr(3, 3), 0x0F);
  // The colour cursor round the chosen cell's colour, 7 on 1.
  EXPECT_EQ(s.Char(56, 10), 0xDA);
  EXPECT_EQ(s.Char(60, 12), 0xD9);
  EXPECT_EQ(s.Attr(58, 11), 0x17);
  // The rest of the area is blank.
  EXPECT_EQ(s.Char(30, 12), ' ');
}

TEST_F(EditorTest, EscAtOnceLeavesColoursCursorWindowAndStackAsTheyWere) {
  Start("Esc");
  ASSERT_TRUE(EnsureExpandBuffer());
  Window(5, 4, 60, 20);
  MoveCursorF(7, 9);
  SetCursor(6, 7);
  SetColorsN(14, 1);
  const std::uint16_t wind_min = WindMin, wind_max = WindMax;
  const WindowStackNode* top = WindowStackTop;
  const std::uint32_t free_before = Free();
  Edit();
  EXPECT_FALSE(submitted_);
  EXPECT_EQ(map_, IdentityTable());
  EXPECT_EQ(WindowError, kErrNone);
  EXPECT_EQ(TextFg, 14);
  EXPECT_EQ(TextBg, 1);
  EXPECT_EQ(TextAttr, 0x1E);
  EXPECT_EQ(WindMin, wind_min);
  EXPECT_EQ(WindMax, wind_max);
  EXPECT_EQ(Cursor(), std::pair(7, 9));
  std::int16_t start = 0, end = 0;
  GetCursor(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(WindowStackTop, top);
  EXPECT_EQ(Free(), free_before);
  // The caller's window is not changed, and the screen is left cleared.
  EXPECT_EQ(window_, PackedImage(10, 5, 29, 10, EditorWindowCell));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(row), std::string(80, ' '));
}

TEST_F(EditorTest, AChangedColourShowsOnEveryCellOfThatColour) {
  Start("Enter Up*3 F10");
  Edit();
  ASSERT_EQ(KeyScreens().size(), 5u);
  const SeenScreen& s = *KeyScreens()[4];  // the screen F10 was pressed on
  for (int row = 5; row <= 10; ++row) {
    for (int col = 10; col <= 29; ++col) {
      const auto [ch, attr] = EditorWindowCell(col, row);
      const int screen_col = col - 8, screen_row = row - 3;
      EXPECT_EQ(s.Attr(screen_col, screen_row), attr == 0x17 ? 0x14 : attr) << col << "," << row;
    }
  }
  EXPECT_EQ(s.Text(20, 55, 76), "Change Selected Color ");
  // The menu area is active now, and the colour cursor is on 4 on 1.
  EXPECT_EQ(s.Attr(1, 10), 0x00);
  EXPECT_EQ(s.Attr(80, 10), 0x0F);
  EXPECT_EQ(s.Char(56, 7), 0xDA);
  EXPECT_EQ(s.Attr(58, 8), 0x14);
}

TEST_F(EditorTest, ABackgroundAboveSevenTurnsHighOn) {
  Start("Right*15 Enter Esc");
  Edit();
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 17u);
  EXPECT_EQ(screens[14]->Text(3, 54, 78), std::string(25, ' '));  // still on 4Fh
  const SeenScreen& s = *screens[15];                             // on 9Eh
  EXPECT_EQ(s.Text(3, 54, 78), "High/Blinking Colors Mode");
  // The colour cursor on column 9 - 8 = 1, row 14.
  EXPECT_EQ(s.Char(56, 17), 0xDA);
  EXPECT_EQ(s.Attr(58, 18), 0x1E);
}

TEST_F(EditorTest, ATransparentCellIsRefusedWithTheMessageAndTheSound) {
  Start("Down*5 Enter Esc");
  Edit();
  bool message = false;
  for (const SeenScreen& s : Frontend().Seen()) {
    if (s.kind == WaitKind::kDelay && s.Text(20, 55, 76) == "Error..Special Color! ") {
      message = true;
    }
  }
  EXPECT_TRUE(message);
  // The phaser: 16 tones from 300 Hz to 1800 Hz in steps of 100.
  std::vector<double> tones;
  for (const SpeakerChange& c : machine().speaker().History()) {
    if (c.hz > 0) tones.push_back(c.hz);
  }
  ASSERT_EQ(tones.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(tones[i], 300 + 100 * i, 3) << i;
  // Still choosing a cell.
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(screens[6]->Text(20, 55, 76), "Select Color To Change");
  EXPECT_EQ(screens[6]->Attr(1, 10), 0x0F);
}

TEST_F(EditorTest, F2ShowsTheWindowsOwnColoursAgain) {
  Start("Enter Up*3 Enter F5 Down Enter F2 Esc");
  Edit();
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 10u);
  // Window cells (13, 7) in 17h and (16, 7) in 1Eh, at (5, 4) and (8, 4).
  EXPECT_EQ(screens[5]->Attr(5, 4), 0x14);
  EXPECT_EQ(screens[5]->Attr(8, 4), 0x1E);
  EXPECT_EQ(screens[7]->Attr(5, 4), 0x15);
  EXPECT_EQ(screens[9]->Attr(5, 4), 0x17);
  EXPECT_EQ(screens[9]->Attr(8, 4), 0x1E);
  EXPECT_EQ(map_, IdentityTable());
}

TEST_F(EditorTest, F3TwiceShowsMonoThenColourAgain) {
  Start("Enter Up*3 Enter F3 F3 Esc");
  Edit();
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 8u);
  for (int row = 5; row <= 9; ++row) {
    for (int col = 12; col <= 29; ++col) {
      const std::uint8_t attr = EditorWindowCell(col, row).second;
      const std::uint8_t mapped = attr == 0x17 ? 0x14 : attr;
      EXPECT_EQ(screens[6]->Attr(col - 8, row - 3), MonoMapTable[mapped]);
      EXPECT_EQ(screens[7]->Attr(col - 8, row - 3), mapped);
    }
  }
  EXPECT_EQ(map_[0x17], 0x14);
}

TEST_F(EditorTest, HelpWindowThenEscGoesOn) {
  Start("F1 Esc Esc");
  Edit();
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1]->Text(2, 60, 70), "Help Screen");
  EXPECT_EQ(screens[2]->Text(2, 61, 70), "Color Menu");
  EXPECT_EQ(screens[2]->Attr(1, 10), 0x0F);
  EXPECT_EQ(screens[2]->Char(2, 2), EditorWindowCell(10, 5).first);
}

TEST_F(EditorTest, AHelpWindowOfTheCallersOwnIsShownWhereItStands) {
  Start("F1 Esc Esc");
  Bytes help = PlainImage(60, 5, 69, 6, [](int, int) {
    return std::pair<std::uint8_t, std::uint8_t>{'H', 0x4E};
  });
  ColorMapHelpWindow = AsImage(help.data());
  Edit();
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1]->Text(5, 60, 69), "HHHHHHHHHH");
  EXPECT_EQ(screens[1]->Attr(69, 6), 0x4E);
  EXPECT_EQ(screens[2]->Text(2, 61, 70), "Color Menu");
}

TEST_F(EditorTest, AWindowLargerThanTheAreaIsMovedWithShiftAndNeverOutOfSight) {
  // A full screen whose cells name their column and row.
  const auto cell = [](int col, int row) {
    return std::pair<std::uint8_t, std::uint8_t>{static_cast<std::uint8_t>('0' + col % 64),
                                                 static_cast<std::uint8_t>(row)};
  };
  Start("ShiftRight*3 ShiftDown*2 ShiftLeft*200 ShiftUp*200 ShiftRight*200 ShiftDown*200 Esc");
  Bytes big = PackedImage(1, 1, 80, 25, cell);
  Edit(AsImage(big.data()));
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 806u);
  // At first only columns 2-50 and rows 2-24 show; the frames stay.
  const SeenScreen& first = *screens[0];
  EXPECT_EQ(first.Char(50, 24), cell(49, 23).first);
  EXPECT_EQ(first.Attr(50, 24), cell(49, 23).second);
  EXPECT_EQ(first.Char(51, 24), 0xDB);
  EXPECT_EQ(first.Char(50, 25), 0xDB);
  // Three right and two down: the uncovered edges are black on black.
  const SeenScreen& moved = *screens[5];
  EXPECT_EQ(moved.Attr(2, 10), 0x00);
  EXPECT_EQ(moved.Attr(4, 10), 0x00);
  EXPECT_EQ(moved.Attr(10, 3), 0x00);
  EXPECT_EQ(moved.Char(5, 4), cell(1, 1).first);
  EXPECT_EQ(moved.Attr(5, 4), cell(1, 1).second);
  EXPECT_EQ(moved.Char(50, 24), cell(46, 21).first);
  // All the way up and left: the window's last cell alone shows, at (2, 2), and the selection
  // box is round it.
  const SeenScreen& corner = *screens[405];
  EXPECT_EQ(corner.Char(2, 2), cell(80, 25).first);
  EXPECT_EQ(corner.Attr(2, 2), cell(80, 25).second);
  EXPECT_EQ(corner.Attr(4, 2), 0x00);
  EXPECT_EQ(corner.Attr(2, 4), 0x00);
  EXPECT_EQ(corner.Char(1, 1), 0xDA);
  // All the way right and down: the window's first cell alone, at (50, 24).
  const SeenScreen& far = *screens[805];
  EXPECT_EQ(far.Char(50, 24), cell(1, 1).first);
  EXPECT_EQ(far.Attr(50, 24), cell(1, 1).second);
  EXPECT_EQ(far.Attr(48, 24), 0x00);
  EXPECT_EQ(far.Attr(50, 22), 0x00);
  EXPECT_EQ(far.Char(49, 23), 0xDA);
}

TEST_F(EditorTest, TheChosenCellFollowsTheWindowWhileItShowsAndStaysInSight) {
  // Moved right by 3, the selection stays on the window's first cell; moved left until its
  // first three columns are out of sight, the selection stays on the area's first column,
  // window column 13.
  Start("ShiftRight*3 Enter Up Enter ShiftLeft*6 Right*2 Enter Down F10");
  Edit();
  ColorMapTable expected = IdentityTable();
  expected[0x17] = 0x16;
  expected[0x1E] = 0x1F;
  EXPECT_EQ(map_, expected);
}

TEST_F(EditorTest, NoMemoryForTheWorkingCopyLeavesTheScreen) {
  Start("Esc");
  // Leave less than the working copy's 14 + 240 bytes.
  Heap& heap = machine().heap();
  while (heap.MaxAvail() >= 254) {
    heap.Allocate(
        static_cast<std::uint16_t>(std::min<std::uint32_t>(heap.MaxAvail() - 200, 60000)));
  }
  const Bytes before = Screen();
  const std::uint32_t free_before = Free();
  Edit();
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_FALSE(submitted_);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(Free(), free_before);
  EXPECT_EQ(Frontend().KeysLeft(), 1u);
}

TEST_F(EditorTest, TooLittleLeftAfterTheWorkBufferGivesBackTheCopy) {
  Start("Esc");
  Heap& heap = machine().heap();
  // Room for the copy (256 bytes after rounding) and the work buffer (8016), and 200 more.
  const std::uint32_t want = 256 + 8016 + 200;
  while (heap.MaxAvail() > want + 60000) heap.Allocate(60000);
  if (heap.MaxAvail() > want) {
    heap.Allocate(static_cast<std::uint16_t>(heap.MaxAvail() - want));
  }
  ASSERT_LE(heap.MaxAvail(), want);
  ASSERT_GE(heap.MaxAvail(), want - 8);
  const Bytes before = Screen();
  const std::uint32_t free_before = Free();
  Edit();
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(ExpandBufferAllocated);
  EXPECT_EQ(Free(), free_before - 8016);  // the work buffer stays, the copy came back
}

TEST_F(EditorTest, RefusedWindowsTouchNothing) {
  Start("Esc");
  const Bytes screen = Screen();
  ColorMapTable map = IdentityTable();
  bool submitted = true;
  EditColorMap(nullptr, map, submitted);
  EXPECT_EQ(WindowError, kErrNil);
  EXPECT_FALSE(submitted);
  Bytes bad = PlainImage(1, 1, 4, 4, WindowCell);
  SetKindLetter(AsImage(bad.data()), 'X');
  EditColorMap(AsImage(bad.data()), map, submitted);
  EXPECT_EQ(WindowError, kErrBadKind);
  SetKindLetter(AsImage(bad.data()), 'S');
  SetCellBytes(AsImage(bad.data()), 6);
  EditColorMap(AsImage(bad.data()), map, submitted);
  EXPECT_EQ(WindowError, kErrBadImage);
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(Frontend().KeysLeft(), 1u);
}

}  // namespace
}  // namespace qx::test
