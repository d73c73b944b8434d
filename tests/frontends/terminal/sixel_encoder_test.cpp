// The sixel encoder, read back with the tests' decoder: every dot shows the source pixel the
// scaling maps it to, in the adapter palette's colour, and strips of rows line up with the
// whole image.
#include <quorvantix/frontends/terminal/sixel_encoder.h>

#include <gtest/gtest.h>

#include <vector>

#include "frontends/terminal/sixel_decoder.h"

namespace qx::test {
namespace {

struct Picture {
  std::vector<std::uint8_t> pixels;
  DisplayView view;
};

// A picture whose every pixel differs from its neighbours in a way that shows a shifted dot.
Picture Pattern(unsigned w, unsigned h, unsigned colors) {
  Picture p;
  p.pixels.resize(std::size_t{w} * h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      p.pixels[y * w + x] = static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % colors);
  p.view.graphics = true;
  p.view.width = w;
  p.view.height = h;
  p.view.colors = colors;
  for (unsigned c = 0; c < 16; ++c) p.view.palette[c] = 0x0A1B2C * c + 0x55 * (c & 1);
  p.view.pixels = p.pixels;
  return p;
}

TEST(SixelEncoder, EveryDotShowsItsScaledSourcePixelInThePaletteColour) {
  struct Case {
    unsigned src_w, src_h, colors, out_w, out_h, first, end;
  };
  const Case cases[] = {
      {4, 3, 4, 4, 3, 0, 3},            // one for one, a band cut short
      {4, 3, 4, 8, 6, 0, 6},            // doubled
      {13, 7, 16, 30, 20, 0, 20},       // scaled by no whole multiple
      {13, 7, 16, 30, 20, 6, 17},       // a strip of rows from the middle
      {320, 200, 4, 770, 580, 0, 580},  // a CGA picture at a terminal's size
      {640, 350, 16, 41, 11, 0, 11},    // scaled down
      {640, 200, 2, 640, 200, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src_w << "x" << c.src_h << " -> " << c.out_w << "x"
                                    << c.out_h << " rows " << c.first << ".." << c.end);
    const Picture p = Pattern(c.src_w, c.src_h, c.colors);
    const auto img = DecodeSixel(EncodeSixel(p.view, c.out_w, c.out_h, c.first, c.end));
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, c.out_w);
    ASSERT_EQ(img->height, c.end - c.first);
    unsigned wrong = 0;
    for (unsigned y = 0; y < img->height; ++y) {
      for (unsigned x = 0; x < img->width; ++x) {
        const unsigned sx = ScaledSource(x, c.out_w, c.src_w);
        const unsigned sy = ScaledSource(c.first + y, c.out_h, c.src_h);
        const int reg = img->At(x, y);
        const std::uint8_t want = p.pixels[sy * c.src_w + sx];
        if (reg != want || img->registers[reg] != ToSixelPercent(p.view.palette[want])) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(SixelEncoder, PercentagesRoundToNearest) {
  EXPECT_EQ(ToSixelPercent(0xFFFFFF), (SixelPercent{100, 100, 100}));
  EXPECT_EQ(ToSixelPercent(0x000000), (SixelPercent{0, 0, 0}));
  EXPECT_EQ(ToSixelPercent(0xAA5500), (SixelPercent{67, 33, 0}));
  EXPECT_EQ(ToSixelPercent(0x5555FF), (SixelPercent{33, 33, 100}));
}

TEST(SixelEncoder, DisabledVideoIsBlack) {
  Picture p = Pattern(8, 8, 16);
  p.view.video_enabled = false;
  const auto img = DecodeSixel(EncodeSixel(p.view, 16, 12, 0, 12));
  ASSERT_TRUE(img);
  ASSERT_EQ(img->dots.size(), 16u * 12);
  for (int d : img->dots) ASSERT_EQ(d, 0);
  EXPECT_EQ(img->registers[0], (SixelPercent{0, 0, 0}));
}

TEST(SixelEncoder, RunsOfOneColourAreSentAsRepeats) {
  Picture p = Pattern(1, 1, 2);
  p.pixels[0] = 1;
  const std::string bytes = EncodeSixel(p.view, 800, 600, 0, 600);
  // 100 bands of one repeat each, and the two colour registers.
  EXPECT_LT(bytes.size(), 100u * 12 + 60);
  const auto img = DecodeSixel(bytes);
  ASSERT_TRUE(img);
  for (int d : img->dots) ASSERT_EQ(d, 1);
}

}  // namespace
}  // namespace qx::test
