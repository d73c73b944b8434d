// The demo on a pseudo-terminal that answers as a terminal with images does: as kitty (the
// query image answered OK) and as a sixel terminal (4 among its attributes, its cell size on
// CSI 16 t). The graphics scene arrives as an image in that protocol, and the image read back
// is the picture of the headless PNG dump of the same wait; the text scenes before it send no
// image, and the one after it takes the image away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <quorvantix/frontends/terminal/picture_place.h>
#include <quorvantix/frontends/terminal/sixel_encoder.h>
#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/kitty_decoder.h"
#include "frontends/terminal/pty_program.h"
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
};

// Runs the demo in the pseudo-terminal to the key wait after the graphics scene's.
TerminalRun RunToGraphics(const fs::path& dir, const std::string& answers) {
  fs::create_directories(dir);
  TerminalRun r;
  PtyOptions options;
  options.cols = kCols;
  options.rows = kRows;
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
    if (wait == kGraphicsWait) r.at_graphics = run.SettledOutput();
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
      const std::uint8_t src =
          png.pixels[ScaledSource(y, h, png.height) * png.width + ScaledSource(x, w, png.width)];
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

}  // namespace
}  // namespace qx::test
