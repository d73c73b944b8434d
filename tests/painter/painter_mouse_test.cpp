// The painter with the mouse, headless, its clicks and drags given as key-script mouse steps:
// a press puts the cursor where it is, a drag marks a block, the right button takes a cell's
// colour, and the status line and the headings of the menu bar open what they show.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/windows/window_source.h>
#include "painter/painter_run.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using paint_run::Paint;
using paint_run::Saved;
using paint_run::SavedCell;
using paint_run::ScreenAfterKey;
using paint_run::Script;
using paint_run::WorkDir;
using C = std::pair<std::uint8_t, std::uint8_t>;

constexpr int kX1 = 21, kY1 = 7;  // a new window's top-left corner
constexpr std::uint8_t kNewAttr = 0x1F;

TEST(PainterMouseTest, ClicksAndDragsDrawWhereThePointerIs) {
  const fs::path dir = WorkDir("mouse");
  const std::vector<std::string> keys = {
      "Click@31,10",       // 0: the cursor to the window's cell 10,3
      "\"A\"",             // 1
      "Press@23,8",        // 2: a block from cell 2,1 ...
      "Drag@25,9",         // 3
      "Drag@26,9",         // 4: ... to 5,2
      "Release@26,9",      // 5
      "AltF",              // 6: filled with the last character typed
      "F8",                // 7: the next foreground, black on blue
      "Click@40,15",       // 8
      "\"B\"",             // 9
      "F8",                // 10: blue on blue
      "RightClick@40,15",  // 11: the colour of the B taken again
      "Click@45,16",       // 12
      "\"C\"",             // 13
      "Click@5,60",        // 14: below the screen: no cell of the window, nothing happens
      "Press@61,19",       // 15: beside the window: nothing either
      "F2",                // 16
      "Esc"};
  ASSERT_EQ(Paint(dir, Script(keys), dir / "m.win"), 0);
  const WindowSource w = Saved(dir / "m.win");
  ASSERT_GT(w.Width(), 30);
  EXPECT_EQ(SavedCell(w, 31 - kX1, 10 - kY1), (C{'A', kNewAttr}));
  for (int row = 1; row <= 2; ++row) {
    for (int col = 2; col <= 5; ++col)
      EXPECT_EQ(SavedCell(w, col, row), (C{'A', kNewAttr})) << col << "," << row;
    EXPECT_EQ(SavedCell(w, 6, row), (C{0, kNewAttr}));
  }
  EXPECT_EQ(SavedCell(w, 1, 1), (C{0, kNewAttr}));
  EXPECT_EQ(SavedCell(w, 2, 3), (C{0, kNewAttr}));
  EXPECT_EQ(SavedCell(w, 40 - kX1, 15 - kY1), (C{'B', 0x10}));
  EXPECT_EQ(SavedCell(w, 45 - kX1, 16 - kY1), (C{'C', 0x10}));

  // While the block is dragged the status line says so, and the cursor is at its far corner.
  const paint_run::Dump dragging = ScreenAfterKey(dir, 5);
  EXPECT_NE(dragging.Text(1, 25, 80).find(U"block"), std::u32string::npos);
  EXPECT_NE(dragging.Text(1, 25, 80).find(U" 6,3 "), std::u32string::npos);
}

TEST(PainterMouseTest, TheStatusLineOpensTheMenuBarAndAHeadingItsMenu) {
  const fs::path dir = WorkDir("mouse-menu");
  const std::vector<std::string> keys = {"Click@10,25",  // 0: the menu bar
                                         "Click@37,1",   // 1: [Help]
                                         "Enter",        // 2: its first item: the keys
                                         "Esc", "Esc"};
  ASSERT_EQ(Paint(dir, Script(keys), dir / "n.win"), 0);
  const paint_run::Dump bar = ScreenAfterKey(dir, 1);
  EXPECT_EQ(bar.Text(1, 1, 42), U" [File]  [Edit]  [Draw]  [Colour]  [Help] ");
  const paint_run::Dump menu = ScreenAfterKey(dir, 2);
  EXPECT_NE(menu.Text(30, 3, 50).find(U"Keys"), std::u32string::npos);
  const paint_run::Dump help = ScreenAfterKey(dir, 3);
  bool shows_help = false;
  for (int row = 1; row <= 25; ++row)
    shows_help = shows_help || help.Text(1, row, 80).find(U"the menu bar") != std::u32string::npos;
  EXPECT_TRUE(shows_help);
}

}  // namespace
}  // namespace qx::test
