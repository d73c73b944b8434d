// The demo on a pseudo-terminal that answers as a terminal with images does: as kitty (the
// query image answered OK) and as a sixel terminal (4 among its attributes, its cell size on
// CSI 16 t). The graphics scene arrives as an image in that protocol, and the image read back
// is the picture of the headless PNG dump of the same wait; the text scenes before it send no
// image, and the one after it takes the image away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <quorvantix/frontends/terminal/picture_place.h>
#include <quorvantix/frontends/terminal/sixel_encoder.h>
#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/kitty_decoder.h"
#include "frontends/terminal/pty_program.h"
#include "frontends/terminal/scaled_reference.h"
#include "frontends/terminal/sixel_decoder.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned kCols = 100, kRows = 30;
constexpr int kGraphicsWait = kGraphicsSceneWait;

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("qx-gfx-" + std::to_string(getpid()) + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct TerminalRun {
  std::string before_graphics;  // everything written up to the key wait before the scene
  std::string at_graphics;      // and up to the scene's key wait
  std::string after;            // up to the next key wait, in text mode again
  // Where the picture drawn for a terminal resized at the scene's wait begins in at_graphics.
  std::size_t resized_from = 0;
};

// Runs the demo in the pseudo-terminal to the key wait after the graphics scene's. The
// terminal has the size `cols` x `rows` for the graphics scene; the text screens around it
// have a terminal large enough to be seen (keys wait while they cannot be).
TerminalRun RunToGraphics(const fs::path& dir, const std::string& answers, unsigned cols = kCols,
                          unsigned rows = kRows) {
  fs::create_directories(dir);
  TerminalRun r;
  PtyOptions options;
  options.cols = std::max(cols, kCols);
  options.rows = std::max(rows, kRows);
  // The primary attributes query comes last: its answer carries those of the queries before.
  options.answers = {{"\x1b[c", answers}};
  PtyProgram run({QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time", "--esc-timeout", "0",
                  "--dump-dir", dir.string()},
                 options);
  EXPECT_TRUE(run.Started());
  for (int wait = 1; wait <= kGraphicsWait + 1; ++wait) {
    const fs::path dump = dir / (DumpName(wait) + ".txt");
    if (!WaitUntil([&] { return fs::exists(dump); }, 20s)) {
      ADD_FAILURE() << "the demo never reached key wait " << wait;
      return r;
    }
    if (wait == kGraphicsWait - 1) r.before_graphics = run.SettledOutput();
    if (wait == kGraphicsWait) {
      r.at_graphics = run.SettledOutput();
      if (cols != options.cols || rows != options.rows) {
        // The picture drawn again for the smaller terminal, then the text screens' size back.
        r.resized_from = r.at_graphics.size();
        run.Resize(cols, rows);
        WaitUntil([&] { return run.Output().size() > r.resized_from; }, 20s);
        r.at_graphics = run.SettledOutput(std::chrono::milliseconds(300));
        run.Resize(options.cols, options.rows);
        WaitUntil([&] { return run.Output().size() > r.at_graphics.size(); }, 20s);
      }
    }
    if (wait == kGraphicsWait + 1) r.after = run.SettledOutput();
    run.Type("\x1b");
  }
  return r;  // the run is ended with the pseudo-terminal
}

TEST(GraphicsTerminal, KittyTerminalGetsThePictureOfTheHeadlessDump) {
  const fs::path dir = TempDir("kitty");
  const DecodedPng png = HeadlessGraphicsScene(dir / "headless");
  ASSERT_GT(png.width, 0u);
  const TerminalRun r =
      RunToGraphics(dir / "terminal", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;22c");
  ASSERT_FALSE(r.after.empty());

  KittyTerminal before;
  before.Feed(r.before_graphics);
  EXPECT_TRUE(before.images().empty()) << "text scenes send no images";

  KittyTerminal t;
  t.Feed(r.at_graphics);
  EXPECT_EQ(t.errors(), 0u);
  ASSERT_EQ(t.images().size(), 1u);
  const KittyImage& img = t.images().begin()->second;
  ASSERT_EQ(img.width, png.width);
  ASSERT_EQ(img.height, png.height);
  unsigned wrong = 0;
  for (std::size_t i = 0; i < img.pixels.size(); ++i)
    wrong += img.pixels[i] != png.palette[png.pixels[i]];
  EXPECT_EQ(wrong, 0u) << "of " << img.pixels.size() << " pixels";
  const PicturePlace place = PlacePicture(kCols, kRows, {10, 20});
  EXPECT_EQ(img.col, place.col);
  EXPECT_EQ(img.row, place.row);
  EXPECT_EQ(img.cols, place.cols);
  EXPECT_EQ(img.rows, place.rows);

  KittyTerminal after;
  after.Feed(r.after);
  EXPECT_TRUE(after.images().empty()) << "the text scene after it takes the image away";
  fs::remove_all(dir);
}

TEST(GraphicsTerminal, SixelTerminalGetsThePictureOfTheHeadlessDumpAtItsCellSize) {
  const fs::path dir = TempDir("sixel");
  const DecodedPng png = HeadlessGraphicsScene(dir / "headless");
  ASSERT_GT(png.width, 0u);
  constexpr CellSize kCell{9, 18};
  const TerminalRun r =
      RunToGraphics(dir / "terminal", "\x1b[6;18;9t\x1b[?63;1;2;4;6;9;15;16;22;28;29c");
  ASSERT_FALSE(r.after.empty());
  EXPECT_EQ(r.before_graphics.find("\x1bP"), std::string::npos) << "text scenes send no images";

  SixelScreen screen(kCols, kRows, kCell.width, kCell.height);
  screen.Feed(r.at_graphics);
  ASSERT_GE(screen.images(), 1u);
  const PicturePlace place = PlacePicture(kCols, kRows, kCell);
  const unsigned w = place.PixelWidth(), h = place.PixelHeight();
  unsigned wrong = 0;
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      const std::uint8_t src = ReferenceDot(png.pixels, png.width, png.height, w, h, x, y);
      const auto got = screen.At(place.col * kCell.width + x, place.row * kCell.height + y);
      wrong += !got || *got != ToSixelPercent(png.palette[src]);
    }
  }
  EXPECT_EQ(wrong, 0u) << "of " << w * h << " dots";
  // Nothing drawn outside the picture's cells.
  for (unsigned x = 0; x < screen.width(); ++x)
    ASSERT_FALSE(screen.At(x, screen.height() - 1)) << "the bottom row stays free";
  // The text scene after it is drawn on a cleared screen.
  EXPECT_NE(r.after.find("\x1b[2J", r.at_graphics.size()), std::string::npos);
  fs::remove_all(dir);
}

// The text window of the graphics scene (window 121: columns 11 to 70, rows 6 to 25 of the
// VGA's 8 x 16 character grid) in a small terminal, where the sixel picture is smaller than
// the PC's: every pixel of its letters and frame shows on one of the dots it falls on.
TEST(GraphicsTerminal, SixelPictureReducedKeepsTheWindowsLetters) {
  constexpr unsigned kSmallCols = 69, kSmallRows = 24;
  constexpr CellSize kCell{8, 16};
  const fs::path dir = TempDir("sixel-small");
  const DecodedPng png = HeadlessGraphicsScene(dir / "headless");
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 480u);
  const TerminalRun r =
      RunToGraphics(dir / "terminal", "\x1b[6;16;8t\x1b[?63;4c", kSmallCols, kSmallRows);
  ASSERT_FALSE(r.at_graphics.empty());
  SixelScreen screen(kSmallCols, kSmallRows, kCell.width, kCell.height);
  screen.Feed(std::string_view(r.at_graphics).substr(r.resized_from));
  ASSERT_GE(screen.images(), 1u);
  const PicturePlace place = PlacePicture(kSmallCols, kSmallRows, kCell);
  const unsigned w = place.PixelWidth(), h = place.PixelHeight();
  ASSERT_LT(w, png.width) << "the picture is reduced";
  const unsigned left = place.col * kCell.width, top = place.row * kCell.height;
  auto shown = [&](unsigned x, unsigned y) { return screen.At(left + x, top + y); };
  // At the same dots as the headless picture, scaled.
  unsigned wrong = 0;
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      wrong +=
          shown(x, y) !=
          ToSixelPercent(png.palette[ReferenceDot(png.pixels, png.width, png.height, w, h, x, y)]);
  EXPECT_EQ(wrong, 0u) << "of " << w * h << " dots";
  // The window's ground is the colour of its inside; everything else there is letters and frame.
  const unsigned x0 = 10 * 8, x1 = 70 * 8, y0 = 5 * 16, y1 = 25 * 16;
  std::array<unsigned, 16> count{};
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned x = x0; x < x1; ++x) ++count[png.pixels[y * png.width + x] & 15];
  const auto ground =
      static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
  unsigned strokes = 0, lost = 0;
  for (unsigned y = y0; y < y1; ++y) {
    for (unsigned x = x0; x < x1; ++x) {
      const std::uint8_t c = png.pixels[y * png.width + x] & 15;
      if (c == ground) continue;
      ++strokes;
      // The dots the pixel falls on (one or two each way).
      const unsigned dx0 = x * w / png.width, dx1 = ((x + 1) * w - 1) / png.width;
      const unsigned dy0 = y * h / png.height, dy1 = ((y + 1) * h - 1) / png.height;
      bool seen = false;
      for (unsigned dy = dy0; dy <= dy1 && !seen; ++dy)
        for (unsigned dx = dx0; dx <= dx1 && !seen; ++dx)
          seen = shown(dx, dy) == ToSixelPercent(png.palette[c]);
      lost += !seen;
    }
  }
  ASSERT_GT(strokes, 1000u);
  EXPECT_LE(lost, strokes / 100) << lost << " of " << strokes << " pixels of letters lost";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
