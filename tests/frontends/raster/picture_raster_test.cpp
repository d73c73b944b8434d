// The window's picture of the graphics modes: each mode's pixels in the colours the adapter
// gives them, the 200-line modes doubled, every mode placed in the window in the 4:3 shape of
// the PC display; and the text screens' places by whole multiples.
#include <quorvantix/frontends/raster/picture_raster.h>

#include <gtest/gtest.h>

#include <quorvantix/frontends/raster/text_raster.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

struct ModeCase {
  AdapterKind adapter;
  std::uint8_t mode;
  unsigned frame_w, frame_h;  // the frame the picture is drawn into
  unsigned dot_w, dot_h;      // the frame's pixels a picture dot covers
  // The colours that numbers 1, 2 and 3 show as at the mode's start (0 is black).
  std::uint32_t c1, c2, c3;
};

class PictureRaster : public MachineTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  static void SetPixel(unsigned x, unsigned y, std::uint8_t color) {
    Registers r{};
    r.set_ah(0x0C);
    r.set_al(color);
    r.cx = static_cast<std::uint16_t>(x);
    r.dx = static_cast<std::uint16_t>(y);
    Intr(0x10, r);
  }
  Frame Draw() {
    const DisplayView v = ViewDisplay(machine());
    Frame f;
    RenderDisplay(v, LayoutFor(v, machine().adapter(), BiosWord(bda::kCharHeight)), {}, f);
    return f;
  }
  // Every frame pixel of picture dot (x, y) is `want`.
  static void ExpectDot(const Frame& f, const ModeCase& c, unsigned x, unsigned y,
                        std::uint32_t want) {
    for (unsigned dy = 0; dy < c.dot_h; ++dy) {
      for (unsigned dx = 0; dx < c.dot_w; ++dx) {
        EXPECT_EQ(f.At(x * c.dot_w + dx, y * c.dot_h + dy), want)
            << std::hex << "dot " << std::dec << x << "," << y << " +" << dx << "," << dy;
      }
    }
  }
};

TEST_P(PictureRaster, DotsShowTheirColoursAtTheModesScale) {
  const ModeCase& c = GetParam();
  MachineConfig config;
  config.adapter = c.adapter;
  Boot(config);
  Registers r{};
  r.set_al(c.mode);
  Intr(0x10, r);
  const unsigned w = c.frame_w / c.dot_w, h = c.frame_h / c.dot_h;
  // Colour 1 in the top left corner, 2 and 3 in the bottom right one, 3 mid-picture on an
  // odd line (the one that a line doubling must not lose).
  SetPixel(0, 0, 1);
  SetPixel(w - 1, h - 1, 2);
  SetPixel(w - 2, h - 1, 3);
  SetPixel(w / 2, 101, 3);
  const Frame f = Draw();
  ASSERT_EQ(f.width, c.frame_w);
  ASSERT_EQ(f.height, c.frame_h);
  EXPECT_TRUE(f.four_by_three);
  ExpectDot(f, c, 0, 0, c.c1);
  ExpectDot(f, c, 1, 0, 0x000000);
  ExpectDot(f, c, w - 1, h - 1, c.c2);
  ExpectDot(f, c, w - 2, h - 1, c.c3);
  ExpectDot(f, c, w / 2, 101, c.c3);
  ExpectDot(f, c, w / 2, 100, 0x000000);
  ExpectDot(f, c, w / 2, 102, 0x000000);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PictureRaster,
    ::testing::Values(
        // 320 x 200 in four colours: the bright cyan, magenta and white of the start-up set.
        ModeCase{AdapterKind::kCga, 0x04, 640, 400, 2, 2, 0x55FFFF, 0xFF55FF, 0xFFFFFF},
        // 640 x 200 in two: white on black (numbers are cut to the mode's one bit).
        ModeCase{AdapterKind::kVga, 0x06, 640, 400, 1, 2, 0xFFFFFF, 0x000000, 0xFFFFFF},
        // The EGA and VGA modes in the sixteen PC colours, dot for dot.
        ModeCase{AdapterKind::kEga, 0x10, 640, 350, 1, 1, 0x0000AA, 0x00AA00, 0x00AAAA},
        ModeCase{AdapterKind::kVga, 0x12, 640, 480, 1, 1, 0x0000AA, 0x00AA00, 0x00AAAA}));

class PictureColours : public PictureRaster {};

TEST_F(PictureColours, FollowTheAdaptersPaletteAndVideoEnable) {
  Registers r{};
  r.set_al(0x12);
  Intr(0x10, r);
  SetPixel(10, 10, 6);
  SetPixel(11, 10, 9);
  Frame f = Draw();
  EXPECT_EQ(f.At(10, 10), 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(f.At(11, 10), 0x5555FFu);
  // Palette register 9 made bright red: the dot changes colour, the picture stays.
  r = {};
  r.ax = 0x1000;
  r.set_bl(9);
  r.set_bh(0x3C);
  Intr(0x10, r);
  f = Draw();
  EXPECT_EQ(f.At(11, 10), 0xFF5555u);
  EXPECT_EQ(f.At(10, 10), 0xAA5500u);
  // A blanked display shows nothing.
  PortOut(0x3D8, 0x21);
  f = Draw();
  for (const std::uint32_t p : f.pixels) ASSERT_EQ(p, 0u);
}

TEST_F(PictureColours, CgaColourSelectPicksTheFourColourSet) {
  Registers r{};
  r.set_al(0x04);
  Intr(0x10, r);
  SetPixel(0, 0, 1);
  SetPixel(1, 0, 2);
  SetPixel(2, 0, 3);
  r = {};
  r.set_ah(0x0B);
  r.set_bh(1);
  r.set_bl(0);  // green, red and brown
  Intr(0x10, r);
  const Frame f = Draw();
  EXPECT_EQ(f.At(0, 0), 0x55FF55u);
  EXPECT_EQ(f.At(2, 1), 0xFF5555u);
  EXPECT_EQ(f.At(4, 0), 0xFFFF55u);
}

TEST_F(PictureColours, HerculesGraphicsIsShownAsItIs) {
  MachineConfig config;
  config.adapter = AdapterKind::kHercules;
  Boot(config);
  // The text's bytes go; graphics is allowed, then switched on with video.
  for (std::uint32_t a = 0xB0000; a < 0xB8000; ++a) Mem().Write8(a, 0);
  PortOut(0x3BF, 0x01);
  PortOut(0x3B8, 0x0A);
  Mem().Write8(0xB0000, 0x80);       // dot (0, 0)
  Mem().Write8(0xB2000 + 89, 0x01);  // dot (719, 1): line 1 is in the second bank
  const Frame f = Draw();
  ASSERT_EQ(f.width, 720u);
  ASSERT_EQ(f.height, 348u);
  EXPECT_TRUE(f.four_by_three);
  EXPECT_EQ(f.At(0, 0), 0xAAAAAAu);
  EXPECT_EQ(f.At(1, 0), 0u);
  EXPECT_EQ(f.At(719, 1), 0xAAAAAAu);
  EXPECT_EQ(f.At(719, 0), 0u);
}

TEST(FitFrame, TextByWholeMultiplesGraphicsInTheDisplaysShape) {
  struct Case {
    unsigned fw, fh;
    bool four_by_three;
    int w, h;
    PictureRect want;
  };
  const Case kCases[] = {
      {720, 400, false, 1440, 800, {0, 0, 1440, 800}},
      {720, 400, false, 1600, 1000, {80, 100, 1440, 800}},
      {720, 400, false, 1000, 700, {140, 150, 720, 400}},
      {720, 400, false, 360, 400, {0, 100, 360, 200}},  // smaller: scaled down, same shape
      {640, 400, true, 1440, 800, {187, 0, 1066, 800}},
      {640, 480, true, 1440, 800, {187, 0, 1066, 800}},
      {640, 350, true, 800, 1000, {0, 200, 800, 600}},
      {720, 348, true, 640, 480, {0, 0, 640, 480}},
      {640, 400, true, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    Frame f;
    f.width = c.fw;
    f.height = c.fh;
    f.four_by_three = c.four_by_three;
    const PictureRect got = FitFrame(f, c.w, c.h);
    EXPECT_EQ(got, c.want) << c.fw << "x" << c.fh << " in " << c.w << "x" << c.h << ": " << got.x
                           << "," << got.y << " " << got.w << "x" << got.h;
  }
}

}  // namespace
}  // namespace qx::test
