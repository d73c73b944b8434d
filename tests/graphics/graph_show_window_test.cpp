// Text windows on a graphics screen: the picture each kind of cell leaves, the two-colour
// mode's cleared boxes, packed and plain windows, every effect, the frames of the CGA modes, and
// the text-mode form that draws exactly as ShowWindow.
#include <gtest/gtest.h>

#include <algorithm>

#include <quorvantix/graphics/graph_show_window.h>
#include <quorvantix/graphics/graphic_char_table.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/pc_fonts.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

Picture& ThePicture() {
  return Machine::Current().video().picture();
}

// A picture no cell colour matches by chance: stripes of colours 5 and 9.
void Stripe() {
  Picture& p = ThePicture();
  for (int y = 0; y < static_cast<int>(p.height()); ++y)
    for (int x = 0; x < static_cast<int>(p.width()); ++x) p.Set(x, y, (x + y) % 2 ? 5 : 9);
}

class GraphicsScreenTest : public EngineTest {
 protected:
  // Starts the toolkit as the demo does, then enters `mode`.
  void Enter(std::uint8_t mode, AdapterKind adapter = AdapterKind::kVga) {
    MachineConfig c;
    c.adapter = adapter;
    BootEngine(c);
    InitGraphWindows();
    SetMode(mode);
    mode_ = CurrentGraphicsMode(machine());
    ASSERT_NE(mode_, nullptr);
  }
  // The pixel (x, y) of the box of character position (col, row), from 1.
  std::uint8_t BoxPixel(int col, int row, int x, int y) const {
    return ThePicture().At((col - 1) * 8 + x, (row - 1) * static_cast<int>(mode_->char_height) + y);
  }
  std::uint8_t GlyphBits(std::uint8_t ch, int y) const {
    return GlyphRow(Machine::Current(), *mode_, ch, static_cast<unsigned>(y));
  }
  // Shows one cell at (col, row) at once.
  void ShowCell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    Bytes w = PlainImage(col, row, col, row, [&](int, int) { return std::pair{ch, attr}; });
    GraphNormalShow(AsImage(w.data()));
    ASSERT_EQ(WindowError, kErrNone);
  }
  const GraphicsMode* mode_ = nullptr;
};

class SixteenColourCells : public GraphicsScreenTest,
                           public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(SixteenColourCells, TextCellIsABoxOfItsBackgroundWithTheLetterInItsForeground) {
  Enter(GetParam());
  Stripe();
  ShowCell(3, 2, 'A', 0x1E);
  for (int y = 0; y < static_cast<int>(mode_->char_height); ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = (GlyphBits('A', y) & (0x80 >> x)) != 0;
      EXPECT_EQ(BoxPixel(3, 2, x, y), on ? 14 : 1) << x << "," << y;
    }
  }
  EXPECT_EQ(BoxPixel(4, 2, 0, 0), ThePicture().At(3 * 8, static_cast<int>(mode_->char_height)));
  EXPECT_EQ(Cursor(), std::make_pair(3, 2));  // the BIOS cursor stays on the last cell
}

TEST_P(SixteenColourCells, MarkerAndEqualNibbleCellsFollowTheirRules) {
  Enter(GetParam());
  Stripe();
  const std::vector<std::uint8_t> striped = ThePicture().pixels();
  ShowCell(10, 5, 'D', 0x44);   // invisible text: a plain box of colour 4
  ShowCell(11, 5, 0xB0, 0x65);  // transparent: the stripes stay
  ShowCell(12, 5, 0xDB, 0x65);  // shadow: a box of colour 0
  ShowCell(13, 5, 0xDB, 0x1E);  // a full block in colour 14 over blue: all 14
  for (int y = 0; y < static_cast<int>(mode_->char_height); ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(BoxPixel(10, 5, x, y), 4);
      const int px = 10 * 8 + x, py = 4 * static_cast<int>(mode_->char_height) + y;
      EXPECT_EQ(ThePicture().At(px, py), striped[py * ThePicture().width() + px]);
      EXPECT_EQ(BoxPixel(12, 5, x, y), 0);
      EXPECT_EQ(BoxPixel(13, 5, x, y), 14);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SixteenColourCells, ::testing::Values(0x10, 0x12));

TEST_F(GraphicsScreenTest, TwoColourModeClearsEveryBoxFirst) {
  Enter(0x06);
  ThePicture().Fill(1);
  ShowCell(5, 3, 'A', 0x1E);  // background 1, foreground 14: the letter in 14 xor 1 = 1 of 1
  ShowCell(6, 3, 'A', 0x70);  // black on grey: the letter in 7's low bit
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = (GlyphBits('A', y) & (0x80 >> x)) != 0;
      EXPECT_EQ(BoxPixel(5, 3, x, y), on ? 1 : 0) << x << "," << y;
      EXPECT_EQ(BoxPixel(6, 3, x, y), on ? 1 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(BoxPixel(7, 3, 0, 0), 1);
}

TEST_F(GraphicsScreenTest, CgaFrameShowsTheLineCharactersOfTheTable) {
  Enter(0x04, AdapterKind::kCga);
  // A framed box of 8 x 4 cells: corners, double top, single sides and bottom.
  Bytes w = PlainImage(3, 2, 10, 5, [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    const bool left = col == 3, right = col == 10, top = row == 2, bottom = row == 5;
    if (top) return {left ? 0xD5 : right ? 0xB8 : 0xCD, 0x1F};
    if (bottom) return {left ? 0xC0 : right ? 0xD9 : 0xC4, 0x1F};
    if (left || right) return {0xB3, 0x1F};
    return {' ', 0x1F};
  });
  GraphShowWindow(2, AsImage(w.data()));
  ASSERT_EQ(WindowError, kErrNone);
  for (const auto& [col, row, ch] :
       {std::tuple{3, 2, 0xD5}, std::tuple{5, 2, 0xCD}, std::tuple{3, 3, 0xB3},
        std::tuple{6, 5, 0xC4}, std::tuple{10, 5, 0xD9}}) {
    // The cell's pixels are the table's shape in colour 15 & 3 over 1.
    const std::uint8_t* shape = GraphicCharTable.data() + static_cast<std::ptrdiff_t>(ch - 128) * 8;
    int lit = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool on = (shape[y] & (0x80 >> x)) != 0;
        EXPECT_EQ(BoxPixel(col, row, x, y), on ? 3 : 1) << col << "," << row;
        lit += on;
      }
    }
    EXPECT_GE(lit, 8) << "blank box at " << col << "," << row;
    const BoxReading read = ReadCharacterBox(machine(), *mode_, col - 1, row - 1);
    EXPECT_EQ(read.ch, ch);
  }
}

class EveryEffect : public GraphicsScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryEffect, PackedAndPlainWindowsGiveThePicture) {
  const auto effect = static_cast<std::uint8_t>(GetParam());
  const auto cell = [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    if (col == 20 && row == 9) return {0xB0, 0x65};
    if (col == 21 && row == 9) return {0xDB, 0x65};
    return WindowCell(col, row);
  };
  Enter(0x12);
  Stripe();
  Bytes plain = PlainImage(12, 6, 40, 12, cell);
  GraphShowWindow(effect, AsImage(plain.data()));
  ASSERT_EQ(WindowError, kErrNone);
  const std::vector<std::uint8_t> from_plain = ThePicture().pixels();
  EXPECT_EQ(ActiveWindow, (ActiveRect{12, 6, 40, 12}));

  Stripe();
  Bytes packed = PackedImage(12, 6, 40, 12, cell);
  const std::uint16_t text_fade = FadeState;
  GraphShowWindow(effect, AsImage(packed.data()));
  ASSERT_EQ(WindowError, kErrNone);
  EXPECT_EQ(ThePicture().pixels(), from_plain);
  EXPECT_EQ(FadeState, text_fade);  // the renderer's fade keeps its own word
  // Every cell of the window was drawn: the window's cells read back as themselves.
  for (int row = 6; row <= 12; ++row) {
    for (int col = 12; col <= 40; ++col) {
      if (row == 9 && (col == 20 || col == 21)) continue;
      const auto [ch, attr] = cell(col, row);
      const BoxReading read = ReadCharacterBox(machine(), *mode_, col - 1, row - 1);
      ASSERT_EQ(read.ch, ch == 0x20 ? ' ' : ch) << col << "," << row;
      ASSERT_EQ(read.bg, attr >> 4) << col << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::Range(0, 9));

TEST_F(GraphicsScreenTest, FadeOrderIsTheTextModeOrder) {
  Enter(0x12);
  GraphFadeState = 1;
  Bytes w = PlainImage(1, 1, 80, 25, WindowCell);
  GraphShowWindow(6, AsImage(w.data()));
  // A full screen is done on its 2000th cell, before the cycle of 2047 closes.
  std::uint16_t state = kFadeStart;
  int drawn = 0;
  while (drawn < 2000) {
    const FadeCell c = NextFadeCell(state);
    if (c.col <= 80) ++drawn;
  }
  EXPECT_EQ(GraphFadeState, state);
}

TEST_F(GraphicsScreenTest, ErrorsDrawNothingAndLeaveTheActiveWindow) {
  Enter(0x12);
  Stripe();
  const std::vector<std::uint8_t> before = ThePicture().pixels();
  ActiveWindow = {2, 3, 4, 5};
  GraphShowWindow(0, nullptr);
  EXPECT_EQ(WindowError, kErrNil);
  GraphNormalShow(nullptr);
  EXPECT_EQ(WindowError, kErrNil);
  Bytes bad = PlainImage(1, 1, 3, 3, WindowCell, 'X');
  GraphShowWindow(1, AsImage(bad.data()));
  EXPECT_EQ(WindowError, kErrBadKind);
  EXPECT_EQ(ThePicture().pixels(), before);
  EXPECT_EQ(ActiveWindow, (ActiveRect{2, 3, 4, 5}));
}

TEST_F(GraphicsScreenTest, PackedWindowWithoutMemoryForTheBufferGives92) {
  BootEngine(WithHeap(4096));
  SetMode(0x12);
  Bytes packed = PackedImage(1, 1, 10, 3, WindowCell);
  GraphShowWindow(2, AsImage(packed.data()));
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_EQ(std::count(ThePicture().pixels().begin(), ThePicture().pixels().end(), 0), 640 * 480);
}

class TextModeForm : public EngineTest, public ::testing::WithParamInterface<AdapterKind> {};

// In a text mode the renderer draws as ShowWindow does, byte for byte.
TEST_P(TextModeForm, GraphShowWindowLeavesVideoMemoryAsShowWindow) {
  MachineConfig c;
  c.adapter = GetParam();
  BootEngine(c);
  const std::uint32_t base = VideoBase.Linear();
  const auto paint = [base] {
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        const auto [ch, attr] = ScreenCell(col, row);
        Mem().Write8(base + ((row - 1) * 80 + (col - 1)) * 2, ch);
        Mem().Write8(base + ((row - 1) * 80 + (col - 1)) * 2 + 1, attr);
      }
  };
  const auto cell = [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    if ((col + row) % 5 == 0) return {0xB0, 0x65};
    if ((col + row) % 7 == 0) return {0xDB, 0x65};
    return WindowCell(col, row);
  };
  Bytes w = PackedImage(7, 4, 50, 15, cell);
  paint();
  ShowWindow(2, AsImage(w.data()));
  const std::vector<std::uint8_t> shown(Mem().Host(base), Mem().Host(base) + 0x8000);
  paint();
  GraphShowWindow(2, AsImage(w.data()));
  const std::vector<std::uint8_t> graph_shown(Mem().Host(base), Mem().Host(base) + 0x8000);
  EXPECT_EQ(graph_shown, shown);
  EXPECT_EQ(ActiveWindow, (ActiveRect{7, 4, 50, 15}));
}

INSTANTIATE_TEST_SUITE_P(Adapters, TextModeForm,
                         ::testing::Values(AdapterKind::kVga, AdapterKind::kCga,
                                           AdapterKind::kHercules));

}  // namespace
}  // namespace qx::test
