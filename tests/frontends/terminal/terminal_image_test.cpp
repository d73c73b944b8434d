// The picture as a terminal image, read back by the tests' models of a sixel and a kitty
// terminal: after every change the terminal holds the whole picture, though later frames
// send only the rows (sixel) or the rectangle (kitty) that changed.
#include <quorvantix/frontends/terminal/terminal_image.h>

#include <gtest/gtest.h>

#include <vector>

#include <quorvantix/frontends/terminal/sixel_encoder.h>
#include "frontends/terminal/kitty_decoder.h"
#include "frontends/terminal/sixel_decoder.h"

namespace qx::test {
namespace {

struct Picture {
  std::vector<std::uint8_t> pixels;
  DisplayView view;
  Picture(unsigned w, unsigned h) : pixels(std::size_t{w} * h) {
    for (unsigned i = 0; i < pixels.size(); ++i) pixels[i] = (i / 3 + i / w) % 4;
    view.graphics = true;
    view.width = w;
    view.height = h;
    view.colors = 4;
    view.palette = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
    view.pixels = pixels;
  }
};

constexpr TermSize kSize{100, 30};
constexpr CellSize kCell{10, 20};

// Every dot of the placed picture on the sixel screen shows its scaled source pixel.
unsigned WrongDots(const SixelScreen& s, const Picture& p, const PicturePlace& place) {
  unsigned wrong = 0;
  const unsigned w = place.PixelWidth(), h = place.PixelHeight();
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      const std::uint8_t src = p.pixels[ScaledSource(y, h, p.view.height) * p.view.width +
                                        ScaledSource(x, w, p.view.width)];
      const auto got = s.At(place.col * kCell.width + x, place.row * kCell.height + y);
      if (!got || *got != ToSixelPercent(p.view.palette[src])) ++wrong;
    }
  }
  return wrong;
}

TEST(TerminalImage, SixelFramesSendTheChangedRowsOfCells) {
  Picture p(320, 200);
  TerminalImage image(GraphicsProtocol::kSixel, kCell);
  SixelScreen screen(kSize.cols, kSize.rows, kCell.width, kCell.height);
  std::string out;
  image.Show(p.view, kSize, out);
  screen.Feed(out);
  const PicturePlace place = image.place();
  EXPECT_EQ(place, PlacePicture(kSize.cols, kSize.rows, kCell));
  EXPECT_EQ(WrongDots(screen, p, place), 0u);
  const std::size_t whole = out.size();

  out.clear();
  image.Show(p.view, kSize, out);
  EXPECT_EQ(out, "") << "nothing changed";

  // Two pixels in one picture row: one image, one row of cells high (or two where the row
  // straddles cells).
  p.pixels[101 * 320 + 7] ^= 1;
  p.pixels[101 * 320 + 300] ^= 2;
  out.clear();
  image.Show(p.view, kSize, out);
  screen.Feed(out);
  EXPECT_EQ(screen.images(), 2u);
  EXPECT_LT(out.size(), whole / 8);
  const auto strip = DecodeSixel(out);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->width, place.PixelWidth());
  EXPECT_TRUE(strip->height == kCell.height || strip->height == 2 * kCell.height) << strip->height;
  EXPECT_EQ(WrongDots(screen, p, place), 0u);

  // The palette changed: every row.
  p.view.palette[1] = 0x00AA00;
  out.clear();
  image.Show(p.view, kSize, out);
  screen.Feed(out);
  EXPECT_EQ(WrongDots(screen, p, place), 0u);

  // Forgotten (the screen was drawn anew): the whole picture again.
  image.Forget();
  out.clear();
  image.Show(p.view, kSize, out);
  EXPECT_EQ(DecodeSixel(out)->height, place.PixelHeight());
}

TEST(TerminalImage, KittyKeepsTheWholePictureAndLeavesTheCursorWhereItWas) {
  Picture p(640, 200);
  TerminalImage image(GraphicsProtocol::kKitty, kCell);
  KittyTerminal t;
  std::string out;
  image.Show(p.view, kSize, out);
  EXPECT_TRUE(
      out.starts_with("\x1b"
                      "7"));
  EXPECT_TRUE(
      out.ends_with("\x1b"
                    "8"));
  p.pixels[5] = 3;
  image.Show(p.view, kSize, out);
  t.Feed(out);
  ASSERT_EQ(t.images().size(), 1u);
  const KittyImage& img = t.images().begin()->second;
  EXPECT_EQ(img.col, image.place().col);
  EXPECT_EQ(img.rows, image.place().rows);
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    ASSERT_EQ(img.pixels[i], p.view.palette[p.pixels[i]]) << i;

  out.clear();
  image.Hide(out);
  t.Feed(out);
  EXPECT_TRUE(t.images().empty());
  EXPECT_FALSE(image.Shown());
}

TEST(TerminalImage, ANewTerminalSizeMovesThePicture) {
  Picture p(320, 200);
  TerminalImage image(GraphicsProtocol::kKitty, kCell);
  KittyTerminal t;
  std::string out;
  image.Show(p.view, kSize, out);
  image.Show(p.view, TermSize{200, 60}, out);
  t.Feed(out);
  ASSERT_EQ(t.images().size(), 1u);
  EXPECT_EQ(t.images().begin()->second.cols, PlacePicture(200, 60, kCell).cols);
  EXPECT_EQ(t.errors(), 0u);
}

}  // namespace
}  // namespace qx::test
