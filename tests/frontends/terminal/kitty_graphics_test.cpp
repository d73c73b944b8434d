// The kitty graphics encoder, read back by the tests' model of a kitty terminal: the image it
// holds is the picture in the palette's colours, placed over the cells given, and later
// frames send only the rectangle that changed.
#include <quorvantix/frontends/terminal/kitty_graphics.h>

#include <gtest/gtest.h>

#include <vector>

#include "frontends/terminal/kitty_decoder.h"

namespace qx::test {
namespace {

// Shows generated 16-colour pictures through KittyPicture, feeds the bytes it writes to a
// KittyTerminal and compares the image held there with the picture's own colours. KittyPicture
// remembers what it last sent and the terminal what it received, so within a test the terminal
// must get all output, once and in order. Show and Remove append to the string, which is why it is
// cleared between steps.
struct Picture {
  std::vector<std::uint8_t> pixels;
  DisplayView view;
  Picture(unsigned w, unsigned h) : pixels(std::size_t{w} * h) {
    // Sixteen neighbouring pixels of a row take all 16 values. The i / w term shifts each row by
    // one: at width 320 row 0 starts with 0 and row 1 with 1601 % 16 = 1. Without it all rows
    // would be alike, and a picture moved vertically would pass.
    for (unsigned i = 0; i < pixels.size(); ++i) pixels[i] = (i * 5 + i / w) % 16;
    view.graphics = true;
    view.width = w;
    view.height = h;
    view.colors = 16;
    // The top byte is 0x11 times the index, so all 16 colours differ and a wrong index shows up as
    // a wrong colour.
    for (unsigned c = 0; c < 16; ++c) view.palette[c] = 0x111111 * c ^ 0x0000AA * (c & 2);
    view.pixels = pixels;
  }
  // Computed afresh from the current pixels and palette, so call it after changing either.
  std::vector<std::uint32_t> Rgb() const {
    std::vector<std::uint32_t> v;
    for (auto p : pixels) v.push_back(view.palette[p]);
    return v;
  }
};

const PicturePlace kPlace{3, 1, 60, 20, {10, 20}};

TEST(KittyGraphics, FirstFrameIsTheWholePictureOverItsCells) {
  Picture p(640, 350);
  KittyPicture k;
  std::string out;
  k.Show(p.view, kPlace, out);
  // Chunked: no escape sequence carries more than one chunk of data.
  for (std::size_t at = out.find("\x1b_G"); at != std::string::npos;
       at = out.find("\x1b_G", at + 1)) {
    const auto semi = out.find(';', at), st = out.find("\x1b\\", at);
    // The data lies between the ';' and the closing Esc backslash, hence the extra 1 taken off.
    ASSERT_LE(st - semi - 1, kKittyChunk);
  }
  KittyTerminal t;
  t.Feed(out);
  EXPECT_EQ(t.errors(), 0u);
  ASSERT_EQ(t.images().size(), 1u);
  const KittyImage& img = t.images().begin()->second;
  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 350u);
  EXPECT_TRUE(img.pixels == p.Rgb());
  EXPECT_TRUE(img.placed);
  EXPECT_EQ(img.col, kPlace.col);
  EXPECT_EQ(img.row, kPlace.row);
  EXPECT_EQ(img.cols, kPlace.cols);
  EXPECT_EQ(img.rows, kPlace.rows);
  // Every command asks for no answer, which would come back as input.
  for (const KittyCommand& c : t.commands()) EXPECT_EQ(c.keys.at("q"), "2");
}

TEST(KittyGraphics, LaterFramesSendOnlyTheRectangleThatChanged) {
  Picture p(320, 200);
  KittyPicture k;
  KittyTerminal t;
  std::string out;
  k.Show(p.view, kPlace, out);
  t.Feed(out);

  out.clear();
  k.Show(p.view, kPlace, out);
  EXPECT_EQ(out, "") << "nothing changed";

  // The changed pixels are at (30,10), (25,14) and (41,12). Their bounding box spans columns 25 to
  // 41 and rows 10 to 14, so the edit is 17 wide and 5 high. Each XOR keeps the index below 16.
  p.pixels[10 * 320 + 30] ^= 1;
  p.pixels[14 * 320 + 25] ^= 3;
  p.pixels[12 * 320 + 41] ^= 2;
  out.clear();
  k.Show(p.view, kPlace, out);
  t.Feed(out);
  ASSERT_EQ(t.commands().size(), 2u);
  const KittyCommand& edit = t.commands().back();
  EXPECT_EQ(edit.keys.at("a"), "f");
  EXPECT_EQ(edit.keys.at("x"), "25");
  EXPECT_EQ(edit.keys.at("y"), "10");
  EXPECT_EQ(edit.keys.at("s"), "17");
  EXPECT_EQ(edit.keys.at("v"), "5");
  EXPECT_EQ(t.errors(), 0u);
  EXPECT_TRUE(t.images().begin()->second.pixels == p.Rgb());

  // A palette change alters every pixel of the colours it touches.
  p.view.palette[p.pixels[0]] = 0xFF00FF;
  out.clear();
  // The pixel indices are the same as in the last frame, so comparing those alone would send
  // nothing.
  k.Show(p.view, kPlace, out);
  t.Feed(out);
  EXPECT_TRUE(t.images().begin()->second.pixels == p.Rgb());
}

TEST(KittyGraphics, ANewPlaceOrSizeSendsTheWholeImageAgain) {
  Picture small(320, 200), large(640, 480);
  KittyPicture k;
  KittyTerminal t;
  std::string out;
  k.Show(small.view, kPlace, out);
  PicturePlace moved = kPlace;
  moved.cols = 40;
  moved.col = 13;
  // Both frames go to the terminal in one piece, and the second must replace the first rather than
  // add an image. The pixels are the same, so the new place alone has to cause the sending.
  k.Show(small.view, moved, out);
  t.Feed(out);
  ASSERT_EQ(t.images().size(), 1u);
  EXPECT_EQ(t.images().begin()->second.col, 13u);
  EXPECT_EQ(t.images().begin()->second.cols, 40u);

  out.clear();
  k.Show(large.view, moved, out);
  t.Feed(out);
  EXPECT_EQ(t.errors(), 0u);
  ASSERT_EQ(t.images().size(), 1u);
  EXPECT_EQ(t.images().begin()->second.width, 640u);
  EXPECT_TRUE(t.images().begin()->second.pixels == large.Rgb());

  out.clear();
  k.Remove(out);
  t.Feed(out);
  EXPECT_TRUE(t.images().empty());
  EXPECT_EQ(t.errors(), 0u);
  out.clear();
  k.Remove(out);
  EXPECT_EQ(out, "") << "removed once";
}

TEST(KittyGraphics, DisabledVideoIsABlackImage) {
  Picture p(320, 200);
  p.view.video_enabled = false;
  KittyPicture k;
  KittyTerminal t;
  std::string out;
  k.Show(p.view, kPlace, out);
  t.Feed(out);
  ASSERT_EQ(t.images().size(), 1u);
  // ASSERT stops at the first pixel that is not black, instead of reporting up to 64,000 of them.
  for (std::uint32_t c : t.images().begin()->second.pixels) ASSERT_EQ(c, 0u);
}

}  // namespace
}  // namespace qx::test
