// The window's picture of the text screen: fonts, cell geometry, colours, blink and cursor,
// checked pixel by pixel against the font tables and the PC palette.
#include <quorvantix/frontends/raster/text_raster.h>

#include <gtest/gtest.h>

#include <array>

#include <quorvantix/frontends/raster/pc_font.h>
#include <quorvantix/platform/pc_palette.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Glyphs of the IBM designs, as every PC showed them.
TEST(PcFont, HasTheIbmGlyphsInCodePage437Order) {
  const PcFont f16 = FontForHeight(16);
  const std::array<std::uint8_t, 16> kA{0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                        0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  // 9Bh, 9Dh and AFh are where code page 437 differs from the fonts' own code page.
  const std::array<std::uint8_t, 16> kCent{0x00, 0x00, 0x18, 0x18, 0x7C, 0xC6, 0xC0, 0xC0,
                                           0xC6, 0x7C, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00};
  for (unsigned line = 0; line < 16; ++line) {
    EXPECT_EQ(f16.Row('A', line), kA[line]) << "line " << line;
    EXPECT_EQ(f16.Row(0x9B, line), kCent[line]) << "line " << line;
    EXPECT_EQ(f16.Row(0xDB, line), 0xFF);  // full block
    EXPECT_EQ(f16.Row(0x20, line), 0x00);
    EXPECT_EQ(f16.Row(0xB3, line), 0x18);  // the vertical line runs through every line
  }
  for (const unsigned h : {8u, 14u, 16u}) {
    const PcFont f = FontForHeight(h);
    ASSERT_EQ(f.height, h);
    // Yen (9Dh) has its two bars, guillemet (AFh) points right, not a currency sign.
    unsigned yen_bars = 0, right_points = 0;
    for (unsigned line = 0; line < h; ++line) {
      yen_bars += f.Row(0x9D, line) == 0x7E;
      right_points += (f.Row(0xAF, line) & 0x03) != 0;
      EXPECT_EQ(f.Row(0xDB, line), 0xFF) << h;
    }
    EXPECT_EQ(yen_bars, 2u) << h;
    EXPECT_GE(right_points, 1u) << h;
  }
  EXPECT_EQ(FontForHeight(15).height, 14u);
  EXPECT_EQ(FontForHeight(9).height, 8u);
}

TEST(CursorLines, ShapesScaledToTheFont) {
  struct Case {
    std::uint8_t start, end;
    bool mono;
    unsigned height;
    std::optional<std::pair<unsigned, unsigned>> lines;
  };
  const Case kCases[] = {
      {6, 7, false, 8, std::pair{6u, 7u}},      {6, 7, false, 16, std::pair{12u, 15u}},
      {0, 7, false, 16, std::pair{0u, 15u}},    {6, 7, false, 14, std::pair{10u, 13u}},
      {11, 12, true, 14, std::pair{11u, 12u}},  {0x20, 0, false, 16, std::nullopt},
      {0x26, 7, false, 16, std::nullopt},       {7, 6, false, 16, std::nullopt},
      {13, 15, false, 16, std::pair{13u, 15u}},  // beyond the BIOS units: pixel lines
      {12, 31, false, 14, std::pair{12u, 13u}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CursorLines(c.start, c.end, c.mono, c.height), c.lines)
        << int{c.start} << "-" << int{c.end} << " in " << c.height;
  }
}

class TextRasterTest : public MachineTest {
 protected:
  void Put(unsigned col, unsigned row, std::uint8_t ch, std::uint8_t attr,
           std::uint32_t base = 0xB8000) {
    Mem().Write8(base + (row * cols_ + col) * 2, ch);
    Mem().Write8(base + (row * cols_ + col) * 2 + 1, attr);
  }
  // By default in the cursor's off phase, so that the cursor covers no cell.
  Frame Draw(BlinkPhase phase = {true, false}) {
    const DisplayView v = ViewDisplay(machine());
    layout_ = LayoutFor(v, machine().adapter(), BiosWord(bda::kCharHeight));
    Frame f;
    RenderDisplay(v, layout_, phase, f);
    return f;
  }
  // The pixel the font and palette give for dot (x, y) of a cell.
  static std::uint32_t Expected(const PcFont& font, unsigned char_width, std::uint8_t ch,
                                std::uint32_t fg, std::uint32_t bg, unsigned x, unsigned y) {
    const unsigned row = font.Row(ch, y);
    bool on;
    if (x < 8)
      on = (row >> (7 - x)) & 1;
    else
      on = char_width == 9 && ch >= 0xC0 && ch <= 0xDF && (row & 1);
    return on ? fg : bg;
  }
  void ExpectCell(const Frame& f, unsigned col, unsigned row, std::uint8_t ch, std::uint32_t fg,
                  std::uint32_t bg) {
    const unsigned w = layout_.CellWidth(), h = layout_.font.height;
    int wrong = 0;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        const std::uint32_t want =
            Expected(layout_.font, layout_.char_width, ch, fg, bg, x / layout_.dot_width, y);
        if (f.At(col * w + x, row * h + y) != want && wrong++ < 3) {
          ADD_FAILURE() << "cell " << col << "," << row << " dot " << x << "," << y << ": "
                        << std::hex << f.At(col * w + x, row * h + y) << " not " << want;
        }
      }
    }
  }
  unsigned cols_ = 80;
  TextLayout layout_;
};

TEST_F(TextRasterTest, LayoutFollowsTheAdapterAndTheRows) {
  // The screens of fewer than 400 lines are shown in the 4:3 shape of the monitor.
  struct Case {
    AdapterKind adapter;
    int rows;
    unsigned width, height, font;
    bool four_by_three;
  };
  const Case kCases[] = {
      {AdapterKind::kVga, 25, 720, 400, 16, false},
      {AdapterKind::kVga, 50, 720, 400, 8, false},
      {AdapterKind::kVga, 43, 720, 344, 8, true},
      {AdapterKind::kEga, 25, 640, 350, 14, true},
      {AdapterKind::kEga, 43, 640, 344, 8, true},
      {AdapterKind::kCga, 25, 640, 200, 8, true},
      {AdapterKind::kMda, 25, 720, 350, 14, true},
      {AdapterKind::kHercules, 25, 720, 350, 14, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << Traits(c.adapter).name << " " << c.rows);
    MachineConfig config;
    config.adapter = c.adapter;
    config.rows = c.rows;
    Boot(config);
    const Frame f = Draw();
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    EXPECT_EQ(layout_.font.height, c.font);
    EXPECT_EQ(f.four_by_three, c.four_by_three);
  }
}

TEST_F(TextRasterTest, CellsShowTheFontInTheirColours) {
  Put(0, 0, 'A', 0x1E);
  Put(1, 0, 0xC4, 0x4F);  // a horizontal line runs on through the ninth dot
  Put(2, 0, 0xB3, 0x07);  // a vertical line does not spread
  Put(79, 24, 0x9B, 0x70);
  Put(5, 3, 0xDB, 0x06);
  const Frame f = Draw();
  ASSERT_EQ(layout_.char_width, 9u);
  ExpectCell(f, 0, 0, 'A', 0xFFFF55, 0x0000AA);
  ExpectCell(f, 1, 0, 0xC4, 0xFFFFFF, 0xAA0000);
  ExpectCell(f, 2, 0, 0xB3, 0xAAAAAA, 0x000000);
  ExpectCell(f, 79, 24, 0x9B, 0x000000, 0xAAAAAA);
  ExpectCell(f, 5, 3, 0xDB, 0xAA5500, 0x000000);
  unsigned line = 0;
  while (line < 16 && FontForHeight(16).Row(0xC4, line) != 0xFF) ++line;
  ASSERT_LT(line, 16u);
  EXPECT_EQ(f.At(9 + 8, line), 0xFFFFFFu);  // the line's ninth dot
  EXPECT_EQ(f.At(18 + 8, line), 0x000000u);
}

TEST_F(TextRasterTest, FortyColumnModesDoubleEachDot) {
  Registers r{};
  r.ax = 0x0001;  // 40 x 25 colour
  Intr(0x10, r);
  cols_ = 40;
  Put(3, 2, 'W', 0x2A);
  const Frame f = Draw();
  EXPECT_EQ(f.width, 720u);
  EXPECT_EQ(layout_.dot_width, 2u);
  ExpectCell(f, 3, 2, 'W', 0x55FF55, 0x00AA00);
}

TEST_F(TextRasterTest, BlinkingTextLosesItsForegroundInTheOffPhase) {
  Put(0, 0, 'X', 0x9E);
  const Frame on = Draw({true, false});
  const Frame off = Draw({false, false});
  ExpectCell(on, 0, 0, 'X', 0xFFFF55, 0x0000AA);
  ExpectCell(off, 0, 0, 'X', 0x0000AA, 0x0000AA);
  // With blink switched off, bit 7 gives a bright background and nothing blinks.
  Registers r{};
  r.ax = 0x1003;
  r.set_bl(0);
  Intr(0x10, r);
  ExpectCell(Draw({false, false}), 0, 0, 'X', 0xFFFF55, 0x5555FF);
}

TEST_F(TextRasterTest, CursorIsDrawnInTheCellsForegroundAndBlinks) {
  Put(10, 5, ' ', 0x1C);
  Registers r{};
  r.set_ah(0x02);
  r.dx = 0x050A;  // row 5, column 10
  Intr(0x10, r);
  const Frame on = Draw({true, true});
  for (unsigned y = 0; y < 16; ++y) {
    // The start-up shape 6-7 covers the bottom quarter of the 16-line cell, all nine dots.
    const std::uint32_t want = y >= 12 ? 0xFF5555 : 0x0000AA;
    for (unsigned x = 0; x < 9; ++x) EXPECT_EQ(on.At(90 + x, 80 + y), want) << x << "," << y;
  }
  ExpectCell(Draw({true, false}), 10, 5, ' ', 0xFF5555, 0x0000AA);
  // The blink redraws only the cursor's cell: the frame is the one drawn whole in that phase.
  Frame blinked = on;
  RenderCursorCell(ViewDisplay(machine()), layout_, {true, false}, blinked);
  EXPECT_EQ(blinked.pixels, Draw({true, false}).pixels);
  RenderCursorCell(ViewDisplay(machine()), layout_, {true, true}, blinked);
  EXPECT_EQ(blinked.pixels, on.pixels);
  r = {};
  r.set_ah(0x01);
  r.cx = 0x2000;  // hidden
  Intr(0x10, r);
  ExpectCell(Draw({true, true}), 10, 5, ' ', 0xFF5555, 0x0000AA);
}

TEST_F(TextRasterTest, NothingIsShownWhileVideoIsDisabled) {
  Put(0, 0, 0xDB, 0x0F);
  PortOut(0x3D8, 0x21);  // video-enable bit clear
  const Frame f = Draw();
  for (const std::uint32_t p : f.pixels) ASSERT_EQ(p, 0u);
  PortOut(0x3D8, 0x29);
  ExpectCell(Draw(), 0, 0, 0xDB, 0xFFFFFF, 0);
}

TEST_F(TextRasterTest, MonochromeShowsUnderlineAndReverse) {
  const std::uint32_t normal = PcColor(kMonoNormal), black = PcColor(kMonoBlack);
  MachineConfig config;
  config.adapter = AdapterKind::kMda;
  Boot(config);
  Put(0, 0, 'u', 0x01, 0xB0000);
  Put(1, 0, 'r', 0x70, 0xB0000);
  const Frame f = Draw();
  ASSERT_EQ(layout_.font.height, 14u);
  for (unsigned x = 0; x < 9; ++x) EXPECT_EQ(f.At(x, 13), normal) << x;
  for (unsigned y = 0; y < 13; ++y) {
    for (unsigned x = 0; x < 9; ++x) {
      EXPECT_EQ(f.At(x, y), Expected(layout_.font, 9, 'u', normal, black, x, y));
    }
  }
  ExpectCell(f, 1, 0, 'r', black, normal);
}

}  // namespace
}  // namespace qx::test
