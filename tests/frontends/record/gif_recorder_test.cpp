// The GIF recording read back with giflib's decoder: the picture at each key wait is the
// window's raster of that screen, the delays add up to the clock, only what changed is
// written, blinking follows the adapter's rate, pictures shown too briefly are left out.
#include <quorvantix/frontends/record/gif_recorder.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/output_files.h>
#include "support/gif_reader.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

class GifRecorderTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("qx-gif-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static void Put(unsigned col, unsigned row, std::uint8_t ch, std::uint8_t attr) {
    Mem().Write8(0xB8000 + (row * 80 + col) * 2, ch);
    Mem().Write8(0xB8000 + (row * 80 + col) * 2 + 1, attr);
  }
  static void HideCursor() {
    Registers r{};
    r.set_ah(0x01);
    r.cx = 0x2000;
    Intr(0x10, r);
  }
  static TextLayout Layout(const DisplayView& v) {
    return LayoutFor(v, Machine::Current().adapter(), BiosWord(bda::kCharHeight));
  }
  // The window's raster of the screen now.
  static Frame Raster(BlinkPhase phase = {}) {
    const DisplayView v = ViewDisplay(Machine::Current());
    Frame f;
    RenderDisplay(v, Layout(v), phase, f);
    return f;
  }
  std::unique_ptr<GifRecorder> Recorder(unsigned scale = 1) {
    std::string error;
    auto r = GifRecorder::Create(path(), 720, 400, scale, error);
    EXPECT_NE(r, nullptr) << error;
    return r;
  }
  static void Show(GifRecorder& r, Micros at, int key_wait = 0) {
    const DisplayView v = ViewDisplay(Machine::Current());
    r.Show(v, Layout(v), at, key_wait);
  }
  std::filesystem::path path() const { return dir_ / "run.gif"; }

  std::filesystem::path dir_;
};

TEST_F(GifRecorderTest, KeyWaitPicturesAreTheRasterAndDelaysAddUpToTheClock) {
  HideCursor();
  auto gif = Recorder();
  Put(0, 0, 'A', 0x1E);
  Show(*gif, 0);
  Put(10, 5, 'B', 0x4F);
  Show(*gif, 1'234'567, 1);
  const Frame at_first_wait = Raster();
  Put(11, 5, 'C', 0x2A);
  Show(*gif, 3'000'000, 2);
  const Frame at_second_wait = Raster();
  Put(79, 24, 0xDB, 0x0C);
  Show(*gif, 4'000'000);
  const Frame last = Raster();
  ASSERT_TRUE(gif->Finish(5'000'000)) << gif->error();

  const DecodedGif d = ReadGif(path());
  EXPECT_EQ(d.width, 720u);
  EXPECT_EQ(d.height, 400u);
  EXPECT_TRUE(d.loops);
  EXPECT_EQ(d.TotalCs(), 500u);
  ASSERT_EQ(d.pictures.size(), 4u);
  EXPECT_EQ(d.pictures[0].delay_cs, 123u);  // 0 to 1.23 s
  EXPECT_EQ(d.pictures[1].delay_cs, 177u);  // to 3.00 s
  const GifPicture* first = d.WithComment("key wait 1");
  const GifPicture* second = d.WithComment("key wait 2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->pixels, at_first_wait.pixels);
  EXPECT_EQ(second->pixels, at_second_wait.pixels);
  EXPECT_EQ(d.pictures.back().pixels, last.pixels);
  // Only the changed cell is written after the first picture: 9 x 16 dots at (11, 5).
  EXPECT_EQ(d.pictures[0].width, 720u);
  EXPECT_EQ(d.pictures[2].left, 11u * 9);
  EXPECT_EQ(d.pictures[2].top, 5u * 16);
  EXPECT_LE(d.pictures[2].width, 9u);
  EXPECT_LE(d.pictures[2].height, 16u);
}

TEST_F(GifRecorderTest, BriefPicturesAreLeftOutButKeyWaitsKept) {
  HideCursor();
  auto gif = Recorder();
  Put(0, 0, 'A', 0x07);
  Show(*gif, 0);
  Put(1, 0, 'B', 0x07);
  Show(*gif, 0);
  Put(2, 0, 'C', 0x07);
  Show(*gif, 10'000);
  Put(3, 0, 'D', 0x07);
  Show(*gif, 10'000, 1);
  const Frame at_wait = Raster();
  Put(4, 0, 'E', 0x07);
  Show(*gif, 10'000);
  const Frame after = Raster();
  ASSERT_TRUE(gif->Finish(1'000'000));

  const DecodedGif d = ReadGif(path());
  ASSERT_EQ(d.pictures.size(), 2u);
  EXPECT_EQ(d.pictures[0].comments, std::vector<std::string>{"key wait 1"});
  EXPECT_EQ(d.pictures[0].pixels, at_wait.pixels);
  EXPECT_EQ(d.pictures[0].delay_cs, kMinGifDelay);  // shown no time at all, but seen
  EXPECT_EQ(d.pictures[1].pixels, after.pixels);
  EXPECT_EQ(d.TotalCs(), 100u);
}

TEST_F(GifRecorderTest, BlinkingTextAndCursorFollowTheAdaptersFrames) {
  struct Case {
    const char* what;
    bool cursor;
    Micros half;  // at 70 frames a second
  };
  const Case kCases[] = {{"blinking text", false, 16'000'000 / 70},
                         {"cursor", true, 8'000'000 / 70}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Boot();
    if (!c.cursor) HideCursor();
    Put(0, 0, 'X', c.cursor ? 0x07 : 0x87);
    auto gif = Recorder();
    Show(*gif, 0);
    ASSERT_TRUE(gif->Finish(1'000'000));
    const DecodedGif d = ReadGif(path());
    const std::size_t phases = static_cast<std::size_t>((1'000'000 + c.half - 1) / c.half);
    ASSERT_EQ(d.pictures.size(), phases);
    long shown = 0;
    for (std::size_t i = 0; i < phases; ++i) {
      const bool on = i % 2 == 0;
      const Frame expected = Raster(c.cursor ? BlinkPhase{true, on} : BlinkPhase{on, true});
      EXPECT_EQ(d.pictures[i].pixels, expected.pixels) << "phase " << i;
      // Each phase ends at its own centisecond.
      shown += d.pictures[i].delay_cs;
      const Micros end = std::min<Micros>(static_cast<Micros>(i + 1) * c.half, 1'000'000);
      EXPECT_EQ(shown, (end + 5'000) / 10'000) << "phase " << i;
    }
  }
}

// With both blinking, each keeps its own pace: the text's phase changes at its own half period
// (a microsecond after the cursor's second), not at the cursor's next change after it.
TEST_F(GifRecorderTest, TextAndCursorBlinkingTogetherKeepTheirOwnPace) {
  constexpr Micros kText = 16'000'000 / 70, kCursor = 8'000'000 / 70;
  Put(5, 5, 'X', 0x87);
  auto gif = Recorder();
  Show(*gif, 0);
  ASSERT_TRUE(gif->Finish(1'000'000));
  const DecodedGif d = ReadGif(path());
  // The picture a player shows at centisecond `cs`.
  auto at = [&](long cs) -> const GifPicture* {
    long start = 0;
    for (const GifPicture& p : d.pictures) {
      if (cs < start + static_cast<long>(p.delay_cs)) return &p;
      start += p.delay_cs;
    }
    return nullptr;
  };
  for (const long cs : {5L, 15L, 25L, 40L, 50L, 60L, 75L, 85L, 95L}) {
    const Micros t = cs * 10'000;
    const GifPicture* shown = at(cs);
    ASSERT_NE(shown, nullptr) << cs;
    const Frame expected = Raster({(t / kText) % 2 == 0, (t / kCursor) % 2 == 0});
    EXPECT_EQ(shown->pixels, expected.pixels) << "at " << cs << " cs";
  }
  EXPECT_EQ(d.TotalCs(), 100u);
}

TEST_F(GifRecorderTest, ScaleEnlargesEveryDot) {
  HideCursor();
  Put(3, 2, 0x02, 0x1E);
  auto gif = Recorder(3);
  Show(*gif, 0);
  const Frame raster = Raster();
  ASSERT_TRUE(gif->Finish(100'000));
  const DecodedGif d = ReadGif(path());
  ASSERT_EQ(d.width, 720u * 3);
  ASSERT_EQ(d.height, 400u * 3);
  ASSERT_EQ(d.pictures.size(), 1u);
  for (unsigned y = 0; y < d.height; y += 5) {
    for (unsigned x = 0; x < d.width; x += 7) {
      ASSERT_EQ(d.pictures[0].pixels[y * d.width + x], raster.At(x / 3, y / 3)) << x << "," << y;
    }
  }
}

// A screen left longer than one image's delay can say (655.35 s) goes on in invisible images.
TEST_F(GifRecorderTest, LongWaitsKeepTheirWholeTime) {
  HideCursor();
  auto gif = Recorder();
  Show(*gif, 0);
  ASSERT_TRUE(gif->Finish(Micros{1'500} * 1'000'000));
  const DecodedGif d = ReadGif(path());
  EXPECT_EQ(d.TotalCs(), 150'000u);
  ASSERT_EQ(d.pictures.size(), 3u);
  EXPECT_EQ(d.pictures[2].pixels, d.pictures[0].pixels);
}

// A text screen in a picture larger than it lies in the middle, on black.
TEST_F(GifRecorderTest, SmallerScreensAreCentred) {
  HideCursor();
  Put(0, 0, 0xDB, 0x0F);
  std::string error;
  auto gif = GifRecorder::Create(path(), 720, 480, 1, error);
  Show(*gif, 0);
  const Frame raster = Raster();
  ASSERT_TRUE(gif->Finish(100'000));
  const DecodedGif d = ReadGif(path());
  ASSERT_EQ(d.pictures.size(), 1u);
  EXPECT_EQ(d.pictures[0].pixels[std::size_t{39} * 720], 0u);
  EXPECT_EQ(d.pictures[0].pixels[std::size_t{40} * 720], raster.At(0, 0));
  EXPECT_EQ(raster.At(0, 0), 0xFFFFFFu);
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// A recording that cannot be written says so, and the run's end names the file.
TEST_F(GifRecorderTest, AFailedWriteIsNotedForTheRunsEnd) {
  std::string error;
  EXPECT_EQ(GifRecorder::Create(dir_ / "no-such-folder" / "run.gif", 720, 400, 1, error), nullptr);
  EXPECT_FALSE(error.empty());
  auto gif = GifRecorder::Create("/dev/full", 720, 400, 1, error);
  ASSERT_NE(gif, nullptr) << error;
  Put(0, 0, 'A', 0x1E);
  Show(*gif, 0);
  EXPECT_FALSE(gif->Finish(1'000'000));
  ASSERT_FALSE(WriteFailures().empty());
  EXPECT_EQ(WriteFailures().back().file, "/dev/full");
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// A graphics mode whose palette holds colours the text modes never show: the picture carries
// a colour table of its own, and a player shows the exact colours.
TEST_F(GifRecorderTest, GraphicsPicturesKeepTheirPalette) {
  std::vector<std::uint8_t> pixels(std::size_t{640} * 480, 0);
  for (unsigned x = 0; x < 640; ++x) pixels[100 * 640 + x] = static_cast<std::uint8_t>(1 + x % 3);
  DisplayView v;
  v.mode = 0x12;
  v.graphics = true;
  v.rows = 30;
  v.width = 640;
  v.height = 480;
  v.colors = 16;
  v.pixels = pixels;
  v.palette = {0x000000, 0x123456, 0x55FF55, 0xFEDCBA};
  std::string error;
  auto gif = GifRecorder::Create(path(), 720, 480, 1, error);
  gif->Show(v, TextLayout{}, 0, 1);
  ASSERT_TRUE(gif->Finish(500'000));
  const DecodedGif d = ReadGif(path());
  const GifPicture* p = d.WithComment("key wait 1");
  ASSERT_NE(p, nullptr);
  // 640 x 480 dot for dot in the middle of the 720 x 480 picture.
  for (unsigned x = 0; x < 640; ++x) {
    ASSERT_EQ(p->pixels[100 * 720 + 40 + x], v.palette[1 + x % 3]) << x;
  }
  EXPECT_EQ(p->pixels[99 * 720 + 40], 0u);
}

}  // namespace
}  // namespace qx::test
