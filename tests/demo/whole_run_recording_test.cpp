// The whole demonstration run headless while it is recorded as a GIF and as an asciicast: the
// GIF's picture at every key wait is the window's raster of that screen, the cast played in
// libvterm shows the screen of every key wait, and both last as long as the run's clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/record/recording_watcher.h>
#include <quorvantix/frontends/record/view_copy.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/runtime.h>
#include "support/cast_reader.h"
#include "support/gif_reader.h"
#include "support/machine_fixture.h"

#if defined(QX_HAVE_VTERM)
#include "frontends/terminal/vterm_terminal.h"
#endif

namespace qx::test {
namespace {

struct KeyWaitScreen {
  int number;
  Micros at;
  ViewCopy view;
  TextLayout layout;
};

// Keeps the screen of every key wait, and the size of the GIF's picture.
class KeyWaitScreens final : public WaitObserver {
 public:
  void KeyWait(const RunView& run, int number) override {
    const DisplayView v = run.Display();
    const TextLayout layout = LayoutFor(v);
    if (screens_.empty()) canvas_ = GifCanvasFor(run.Adapter(), layout.Width(), layout.Height());
    screens_.push_back({number, run.Now(), ViewCopy(v), layout});
  }
  const std::vector<KeyWaitScreen>& screens() const { return screens_; }
  CanvasSize canvas() const { return canvas_; }

 private:
  std::vector<KeyWaitScreen> screens_;
  CanvasSize canvas_;
};

class WholeRunRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qx-whole-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // These keys pass every wait of the demo: a pause takes any key, a form ends on Enter or
    // Esc, the sound menu leaves on "EXIT" after End and Enter.
    std::string script;
    for (int i = 0; i < 30; ++i) script += "End Enter Esc ";
    RecordingOptions options;
    options.gif = dir_ / "run.gif";
    options.cast = dir_ / "run.cast";
    auto frontend = std::make_unique<HeadlessFrontend>(ParseKeyScript(script).keys);
    frontend->Watch(std::make_unique<RecordingWatcher>(options));
    auto screens = std::make_unique<KeyWaitScreens>();
    recording_ = screens.get();
    frontend->Watch(std::move(screens));
    Machine& m = Machine::Boot({}, std::move(frontend));
    ASSERT_EQ(RunProgram(DemoProgram), 0);
    end_ = m.clock().Now();
    ASSERT_GT(recording_->screens().size(), 20u);
    ASSERT_TRUE(WriteFailures().empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  KeyWaitScreens* recording_ = nullptr;
  Micros end_ = 0;
};

TEST_F(WholeRunRecordingTest, GifShowsEachKeyWaitsRasterAndLastsTheRun) {
  const DecodedGif d = ReadGif(dir_ / "run.gif");
  const CanvasSize canvas = recording_->canvas();
  ASSERT_EQ(d.width, canvas.width);
  ASSERT_EQ(d.height, canvas.height);
  // The delays are carried from the start: the clock to the centisecond, and at most the
  // least delay more where the last pictures came too close together to keep their times.
  const unsigned clock_cs = static_cast<unsigned>((end_ + 5'000) / 10'000);
  EXPECT_GE(d.TotalCs(), clock_cs);
  EXPECT_LE(d.TotalCs(), clock_cs + kMinGifDelay);
  for (const KeyWaitScreen& s : recording_->screens()) {
    SCOPED_TRACE("key wait " + std::to_string(s.number));
    const GifPicture* p = d.WithComment("key wait " + std::to_string(s.number));
    ASSERT_NE(p, nullptr);
    const DisplayView& v = s.view.view();
    const BlinkPhase phase{!HasBlinkingCells(v) || (s.at / TextBlinkHalf(v)) % 2 == 0,
                           v.cursor_hidden || v.graphics || (s.at / CursorBlinkHalf(v)) % 2 == 0};
    Frame raster;
    RenderDisplay(v, s.layout, phase, raster);
    ASSERT_LE(raster.width, d.width);
    ASSERT_LE(raster.height, d.height);
    const unsigned left = (d.width - raster.width) / 2, top = (d.height - raster.height) / 2;
    for (unsigned y = 0; y < raster.height; ++y) {
      for (unsigned x = 0; x < raster.width; ++x) {
        ASSERT_EQ(p->pixels[(top + y) * d.width + left + x], raster.At(x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(p->pixels[0], 0u);  // black round a smaller screen
  }
}

#if defined(QX_HAVE_VTERM)

TEST_F(WholeRunRecordingTest, CastPlayedInATerminalShowsEachKeyWaitsScreen) {
  const Cast c = ReadCast(dir_ / "run.cast");
  EXPECT_NE(c.header.find(R"("width": 80, "height": 25)"), std::string::npos);
  ASSERT_FALSE(c.events.empty());
  EXPECT_EQ(c.events.back().at, end_);
  VtermTerminal term(
      80, 25, [] { return Micros{0}; }, [](Micros) {});
  std::size_t next = 0;
  int text_waits = 0;
  for (const CastEvent& e : c.events) {
    if (e.kind == "o") {
      term.Write(e.data);
      continue;
    }
    ASSERT_LT(next, recording_->screens().size());
    const KeyWaitScreen& s = recording_->screens()[next++];
    ASSERT_EQ(e.data, "key wait " + std::to_string(s.number));
    EXPECT_EQ(e.at, s.at);
    const DisplayView& v = s.view.view();
    if (v.graphics) continue;  // drawn with half blocks: no characters to compare
    ++text_waits;
    const bool blink_shown = (s.at / TextBlinkHalf(v)) % 2 == 0;
    for (unsigned row = 0; row < v.rows; ++row) {
      std::string want;
      for (unsigned col = 0; col < v.cols; ++col) {
        const std::size_t at = std::size_t{row} * v.cols + col;
        const std::uint8_t ch = v.cells[2 * at];
        const std::uint8_t attr = v.cells[2 * at + 1];
        const bool hidden = v.blink && (attr & 0x80) && !blink_shown;
        AppendUtf8(want, ch == 0 || ch == ' ' || hidden ? U' ' : Cp437ToUnicode(ch));
      }
      ASSERT_EQ(term.RowText(row), want) << "key wait " << s.number << " row " << row;
    }
  }
  EXPECT_EQ(next, recording_->screens().size());
  EXPECT_GT(text_waits, 20);
}

#endif  // QX_HAVE_VTERM

}  // namespace
}  // namespace qx::test
