// The colour-map editor's built-in windows: their sizes, white-on-black frames round
// transparent insides, and the colour menu's blocks where the editor looks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvantix/colormap/colormap_windows.h>
#include <quorvantix/windows/codec.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Unpacks the editor's built-in windows and checks them cell by cell, as character and attribute
// pairs. Cells expands a packed image into a buffer of the size its header gives, and both tests
// work on that buffer. The box windows are checked for name, size, frame and inside, the colour
// menu for blocks, blank areas and key labels at fixed screen positions. The help window is
// checked for its size and texts.
std::vector<std::uint8_t> Cells(const WindowImage* w) {
  std::vector<std::uint8_t> cells(CellBytes(w));
  EXPECT_TRUE(ExpandCells({ImageData(w), PackedLength(w)}, cells));
  return cells;
}

class ColorMapWindowsTest : public MachineTest {};

TEST_F(ColorMapWindowsTest, BoxesAreFramesRoundTransparentCells) {
  struct Case {
    ColorMapWindow which;
    const char* name;
    int width, height;
  };
  const Case cases[] = {{ColorMapWindow::kSelBox2, "SELBOX2.WIN ", 3, 3},
                        {ColorMapWindow::kSelBox, "SELBOX.WIN  ", 5, 3},
                        {ColorMapWindow::kFgBox, "FGBOX.WIN   ", 26, 3},
                        {ColorMapWindow::kBgBox, "BGBOX.WIN   ", 5, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowImage* w = GetColorMapWindow(c.which);
    ASSERT_NE(w, nullptr);
    // Asking twice must give the same image, not a fresh one.
    EXPECT_EQ(GetColorMapWindow(c.which), w);
    // The entry prefix lies directly before the image bytes. The names in the table are padded
    // with blanks to 12 characters.
    EXPECT_EQ(EntryName({ImageBytes(w) - kEntryPrefixSize, kEntryPrefixSize}), c.name);
    EXPECT_EQ(X2(w) - X1(w) + 1, c.width);
    EXPECT_EQ(Y2(w) - Y1(w) + 1, c.height);
    const std::vector<std::uint8_t> cells = Cells(w);
    for (int y = 1; y <= c.height; ++y) {
      for (int x = 1; x <= c.width; ++x) {
        // x and y count from 1: cell (2, 2) of a box 5 wide is cell 6, byte 12.
        const auto at = static_cast<std::size_t>((y - 1) * c.width + x - 1) * 2;
        const bool edge = x == 1 || y == 1 || x == c.width || y == c.height;
        // The frame is white on black; 0x65 is the attribute of transparent cells. The frame's
        // characters are not checked, only those inside.
        EXPECT_EQ(cells[at + 1], edge ? 0x0F : 0x65) << x << "," << y;
        if (!edge) {
          EXPECT_EQ(cells[at], 0xB0) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ColorMapWindowsTest, ColourMenuHoldsEveryColourWhereTheEditorReadsIt) {
  const WindowImage* w = GetColorMapWindow(ColorMapWindow::kMapColor);
  ASSERT_NE(w, nullptr);
  // An assertion, because the lambda below has this place built in: columns 52 to 79 make the 28
  // cells of a row, and row 2 is the first.
  ASSERT_EQ((std::array<int, 4>{X1(w), Y1(w), X2(w), Y2(w)}), (std::array{52, 2, 79, 24}));
  const std::vector<std::uint8_t> cells = Cells(w);
  auto cell = [&](int col, int row) {  // screen positions, the window at its stored place
    // Position (55, 4) gives (2 * 28 + 3) * 2 = byte 118.
    const auto at = static_cast<std::size_t>((row - 2) * 28 + col - 52) * 2;
    return std::pair{cells[at], cells[at + 1]};
  };
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 16; ++r) {
      // Backgrounds run across in steps of 3 columns and foregrounds down: background 3 with
      // foreground 9 is at (64, 13) in attribute 0x39.
      EXPECT_EQ(cell(55 + 3 * c, 4 + r), (std::pair<std::uint8_t, std::uint8_t>(0xFE, c * 16 + r)));
    }
  }
  // The editor writes its notice at (54, 3) and its prompt at (55, 20) over blanks.
  for (int col = 54; col < 54 + 25; ++col) EXPECT_EQ(cell(col, 3).first, ' ') << col;
  for (int col = 55; col < 55 + 22; ++col) EXPECT_EQ(cell(col, 20).first, ' ') << col;
  // The rows are joined without separators, so a label is looked for anywhere in the menu and not
  // at a set position.
  std::string text;
  for (int row = 2; row <= 24; ++row) {
    for (int col = 52; col <= 79; ++col) text += static_cast<char>(cell(col, row).first);
  }
  for (const char* key : {"Color Menu", "F1 Help", "F2 Reset", "F3 Mono", "F4 High", "F5 Fg's",
                          "F6 Bg's", "F10 Save", "ESC Exit"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
  const WindowImage* help = GetColorMapWindow(ColorMapWindow::kMapHelp2);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(CellBytes(help), 28 * 22 * 2);
  std::string help_text;
  for (std::size_t i = 0; i < CellBytes(help); i += 2)
    help_text += static_cast<char>(Cells(help)[i]);
  EXPECT_NE(help_text.find("Help Screen"), std::string::npos);
  EXPECT_NE(help_text.find("Press Any Key..."), std::string::npos);
}

}  // namespace
}  // namespace qx::test
