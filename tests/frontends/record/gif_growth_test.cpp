// The GIF's picture as large as the screens shown need: a text screen's own size, grown when a
// graphics mode needs more with the earlier pictures moved into its middle (as the window
// centres a smaller screen); a file that cannot grow keeps the size it was given. And a GIF
// flushed at a key wait is already a whole GIF of what came before, read back by giflib and by
// giftext.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <quorvantix/frontends/record/gif_recorder.h>
#include <quorvantix/platform/bda.h>
#include "support/gif_reader.h"
#include "support/machine_fixture.h"
#include "support/recording_check.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

class GifGrowth : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    path_ = fs::temp_directory_path() /
            ("qx-gif-growth-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gif");
    Registers r{};
    r.set_ah(0x01);
    r.cx = 0x2000;  // no cursor, so that nothing blinks
    Intr(0x10, r);
    Mem().Write8(0xB8000, 0xDB);  // a white block at the top left
    Mem().Write8(0xB8001, 0x0F);
  }
  void TearDown() override { fs::remove(path_); }
  static void ShowText(GifRecorder& gif, Micros at, int key_wait) {
    const DisplayView v = ViewDisplay(Machine::Current());
    gif.Show(v, LayoutFor(v, Machine::Current().adapter(), BiosWord(bda::kCharHeight)), at,
             key_wait);
  }
  // A VGA graphics screen with one red dot at its top left.
  static DisplayView Graphics(std::vector<std::uint8_t>& pixels) {
    pixels.assign(std::size_t{640} * 480, 0);
    pixels[0] = 1;
    DisplayView v;
    v.mode = 0x12;
    v.graphics = true;
    v.rows = 30;
    v.width = 640;
    v.height = 480;
    v.colors = 16;
    v.pixels = pixels;
    v.palette = {0x000000, 0xAA0000};
    return v;
  }
  fs::path path_;
};

TEST_F(GifGrowth, TheTextScreensSizeGrowsForAGraphicsMode) {
  std::string error;
  auto gif = GifRecorder::Create(path_, 720, 400, 1, error);
  ASSERT_NE(gif, nullptr) << error;
  ASSERT_TRUE(gif->CanGrow());
  ShowText(*gif, 0, 1);
  ShowText(*gif, 0, 0);
  std::vector<std::uint8_t> pixels;
  gif->Show(Graphics(pixels), TextLayout{}, 500'000, 2);
  ShowText(*gif, 1'000'000, 3);
  ASSERT_TRUE(gif->Finish(1'500'000)) << gif->error();
  EXPECT_EQ(gif->width(), 720u);
  EXPECT_EQ(gif->height(), 480u);
  const DecodedGif d = ReadGif(path_);
  EXPECT_EQ(d.width, 720u);
  EXPECT_EQ(d.height, 480u);
  // The first text picture, written while the picture was 720 x 400, now in the middle.
  const GifPicture* text = d.WithComment("key wait 1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->top, 40u);
  EXPECT_EQ(text->pixels[std::size_t{40} * 720], 0xFFFFFFu);
  EXPECT_EQ(text->pixels[std::size_t{39} * 720], 0u);
  // The graphics screen at its own size, dot for dot in the middle.
  const GifPicture* graphics = d.WithComment("key wait 2");
  ASSERT_NE(graphics, nullptr);
  EXPECT_EQ(graphics->pixels[40], 0xAA0000u);
  EXPECT_EQ(graphics->pixels[39], 0u);
  // The next text screen where the first was.
  const GifPicture* again = d.WithComment("key wait 3");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->pixels[std::size_t{40} * 720], 0xFFFFFFu);
  EXPECT_EQ(again->pixels[40], 0u);
  EXPECT_EQ(GifReadsWhole(path_), "");
}

// Standard output cannot be written again behind: the size stays as given, and a larger screen
// is fitted into it.
TEST_F(GifGrowth, AFileThatCannotGrowKeepsItsSize) {
  std::string error;
  auto gif = GifRecorder::Create("/dev/null", 720, 400, 1, error);
  ASSERT_NE(gif, nullptr) << error;
  EXPECT_FALSE(gif->CanGrow());
  EXPECT_FALSE(GifFile::CanGrowAt("-"));
  EXPECT_TRUE(GifFile::CanGrowAt(path_));
  std::vector<std::uint8_t> pixels;
  gif->Show(Graphics(pixels), TextLayout{}, 0, 1);
  ASSERT_TRUE(gif->Finish(500'000)) << gif->error();
  EXPECT_EQ(gif->height(), 400u);
}

// A flush leaves the file a whole GIF of the pictures written so far, ended by its trailer;
// the pictures after it are written over that trailer.
TEST_F(GifGrowth, AFlushedFileIsAWholeGif) {
  if (!HaveGiftext()) GTEST_SKIP() << "giftext is not installed";
  std::string error;
  auto gif = GifRecorder::Create(path_, 720, 400, 1, error);
  ASSERT_NE(gif, nullptr) << error;
  for (int wait = 1; wait <= 4; ++wait) {
    Mem().Write8(0xB8000 + 2 * static_cast<unsigned>(wait), 'A');
    Mem().Write8(0xB8001 + 2 * static_cast<unsigned>(wait), 0x1E);
    ShowText(*gif, Micros{wait} * 1'000'000, wait);
    ASSERT_TRUE(gif->Flush());
    EXPECT_EQ(GifReadsWhole(path_), "") << "after key wait " << wait;
  }
  const DecodedGif flushed = ReadGif(path_);
  EXPECT_GE(flushed.pictures.size(), 2u);
  ASSERT_TRUE(gif->Finish(5'000'000));
  const DecodedGif whole = ReadGif(path_);
  EXPECT_GT(whole.pictures.size(), flushed.pictures.size());
  EXPECT_NE(whole.WithComment("key wait 4"), nullptr);
  EXPECT_EQ(GifReadsWhole(path_), "");
}

}  // namespace
}  // namespace qx::test
