// The frame put into a window's surface (SDL's dummy display): scaled by whole multiples with
// black borders, kept right through partial updates of changed rows, drawn whole again after a
// resize, and in the 4:3 shape sharp in the middle of each dot.
#ifdef QX_HAVE_SDL2

#include <quorvantix/frontends/sdl/window_picture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace qx {
namespace {

class WindowPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, 1440, 800, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }
  // The window's pixel at (x, y) as 0xRRGGBB.
  std::uint32_t At(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    const auto* row =
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    std::uint32_t p = 0;
    std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    std::uint8_t r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
  }
  // Every window pixel of frame pixel (x, y) at whole scale k from (left, top) is `want`.
  void ExpectDot(int left, int top, int k, int x, int y, std::uint32_t want) {
    for (int dy = 0; dy < k; ++dy)
      for (int dx = 0; dx < k; ++dx)
        ASSERT_EQ(At(left + x * k + dx, top + y * k + dy), want) << x << "," << y;
  }
  SDL_Window* window_ = nullptr;
};

Frame Pattern(unsigned w, unsigned h) {
  Frame f;
  f.Resize(w, h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      f.pixels[y * w + x] = (x * 7 + y * 13) % 5 ? 0x0000AA : 0xFFFF55;
  return f;
}

TEST_F(WindowPictureTest, WholeMultiplesStayRightThroughChangedRows) {
  Frame f = Pattern(720, 400);
  WindowPicture p;
  ASSERT_TRUE(p.Show(window_, f));
  for (const int y : {0, 17, 399}) {
    for (const int x : {0, 1, 2, 719}) ExpectDot(0, 0, 2, x, y, f.At(x, y));
  }
  // A cursor's few lines, on and off again; then a change at the first and the last row.
  for (int y = 396; y < 400; ++y) std::fill_n(&f.pixels[y * 720 + 90], 9, 0xFF5555);
  ASSERT_TRUE(p.Show(window_, f));
  ExpectDot(0, 0, 2, 90, 397, 0xFF5555);
  ExpectDot(0, 0, 2, 98, 399, 0xFF5555);
  ExpectDot(0, 0, 2, 99, 399, f.At(99, 399));
  for (int y = 396; y < 400; ++y) std::fill_n(&f.pixels[y * 720 + 90], 9, 0x0000AA);
  f.pixels[5] = 0x55FF55;
  ASSERT_TRUE(p.Show(window_, f));
  ExpectDot(0, 0, 2, 90, 397, 0x0000AA);
  ExpectDot(0, 0, 2, 5, 0, 0x55FF55);
  // Nothing changed: nothing to do, and the picture stays.
  ASSERT_TRUE(p.Show(window_, f));
  ExpectDot(0, 0, 2, 5, 0, 0x55FF55);

  // A larger window: the picture at the same scale in the middle, black around it.
  SDL_SetWindowSize(window_, 1600, 1000);
  SDL_PumpEvents();
  ASSERT_TRUE(p.Show(window_, f));
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(79, 500), 0u);
  EXPECT_EQ(At(1599, 999), 0u);
  ExpectDot(80, 100, 2, 5, 0, 0x55FF55);
  ExpectDot(80, 100, 2, 719, 399, f.At(719, 399));
}

TEST_F(WindowPictureTest, TheFourByThreeShapeKeepsEachDotsMiddleSharp) {
  // 640 x 400 stretched to 1066 x 800: every dot is about 1.67 x 2 window pixels.
  Frame f;
  f.Resize(640, 400);
  f.four_by_three = true;
  for (unsigned y = 0; y < 400; ++y)
    for (unsigned x = 0; x < 640; ++x)
      f.pixels[y * 640 + x] = (x / 8 + y / 8) % 2 ? 0xFFFFFF : 0x0000AA;
  WindowPicture p;
  ASSERT_TRUE(p.Show(window_, f));
  const PictureRect r = FitFrame(f, 1440, 800);
  ASSERT_EQ(r, (PictureRect{187, 0, 1066, 800}));
  EXPECT_EQ(At(r.x - 1, 400), 0u);
  EXPECT_EQ(At(r.x + r.w, 400), 0u);
  // The middle of each 8 x 8 block of dots has the block's colour exactly.
  int wrong = 0;
  for (unsigned by = 0; by < 50; by += 7) {
    for (unsigned bx = 0; bx < 80; bx += 3) {
      const int x = r.x + static_cast<int>((bx * 8 + 4) * r.w / 640);
      const int y = r.y + static_cast<int>((by * 8 + 4) * r.h / 400);
      const std::uint32_t want = (bx + by) % 2 ? 0xFFFFFF : 0x0000AA;
      if (At(x, y) != want && wrong++ < 3)
        ADD_FAILURE() << bx << "," << by << ": " << std::hex << At(x, y);
    }
  }
}

}  // namespace
}  // namespace qx

#endif  // QX_HAVE_SDL2
