// The raster front ends' presenter, driven by clock times: a first look and each new key wait
// shown at once, other changes no more than 60 times a second with the one held back shown
// when its time comes, only the cursor's rows drawn when its blink is all that changed, and
// the picture in the blink phase of the look's time.
#include <quorvantix/frontends/raster/raster_presenter.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <quorvantix/frontends/raster/changed_rows.h>
#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {
namespace {

// At 70 frames a second: text shows 16 frames and hides 16, the cursor blinks twice as fast.
constexpr Micros kTextHalf = 16'000'000 / 70, kCursorHalf = 8'000'000 / 70;

// An 80 x 25 VGA text screen of blanks in light grey on blue, the cursor as the BIOS sets it
// (the last two lines of the cell) at (col 10, row 3).
class Screen {
 public:
  Screen() {
    for (std::size_t i = 0; i < cells_.size(); i += 2) {
      cells_[i] = ' ';
      cells_[i + 1] = 0x17;
    }
    view_.cells = cells_;
    view_.cursor_col = 10;
    view_.cursor_row = 3;
  }
  void Put(std::size_t col, std::size_t row, std::uint8_t ch, std::uint8_t attr) {
    cells_[(row * 80 + col) * 2] = ch;
    cells_[(row * 80 + col) * 2 + 1] = attr;
  }
  DisplayView& view() { return view_; }

 private:
  std::array<std::uint8_t, std::size_t{80} * 25 * 2> cells_{};
  DisplayView view_;
};

// The pixel at the middle of the cursor's lines (the 15th line of its cell) and at a blank.
std::uint32_t CursorPixel(const Frame& f) {
  return f.At(10 * 9 + 4, 3 * 16 + 14);
}
constexpr std::uint32_t kBlue = 0x0000AA, kGrey = 0xAAAAAA;

TEST(RasterPresenter, PacesChangesAndShowsKeyWaitsAtOnce) {
  Screen s;
  RasterPresenter p;
  struct Step {
    Micros at;
    int key_wait;
    std::uint8_t ch;  // put at (0, 0) before the look
    bool shown;       // the look shows the picture
    bool drawn_x;     // the frame then has the character's dots
  };
  // The cursor is hidden so that only the steps' changes matter.
  s.view().cursor_hidden = true;
  const Step kSteps[] = {
      {0, 0, ' ', true, false},         // the first look
      {1'000, 0, ' ', false, false},    // nothing changed
      {5'000, 0, 0xDB, false, false},   // changed too soon: held back
      {10'000, 0, 0xDB, false, false},  // still too soon
      {16'667, 0, 0xDB, true, true},    // its time has come
      {20'000, 0, ' ', false, true},    // held back again
      {21'000, 1, ' ', true, false},    // a new key wait: at once
      {22'000, 1, 0xDB, false, false},  // the same key wait forces nothing
      {40'000, 1, 0xDB, true, true},    // paced
      {41'000, 2, 0xDB, true, true},    // a new key wait with nothing new is shown still
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.at);
    s.Put(0, 0, step.ch, 0x17);
    const RasterShow show = p.Present(s.view(), step.key_wait, step.at);
    EXPECT_EQ(show.show, step.shown);
    // The full block's dot at the cell's middle is grey; a blank's is blue.
    EXPECT_EQ(p.frame().At(4, 8), step.drawn_x ? kGrey : kBlue);
  }
}

TEST(RasterPresenter, AHeldBackFrameIsDueAtTheEndOfTheInterval) {
  Screen s;
  s.view().cursor_hidden = true;
  RasterPresenter p;
  ASSERT_TRUE(p.Present(s.view(), 0, 100'000).show);
  EXPECT_EQ(p.NextChange(100'000), std::nullopt);  // nothing blinks, nothing waits
  s.Put(5, 5, 'A', 0x17);
  ASSERT_FALSE(p.Present(s.view(), 0, 104'000).show);
  EXPECT_EQ(p.NextChange(104'000), 12'667);
  EXPECT_EQ(p.NextChange(120'000), 0);  // overdue
  const RasterShow show = p.Present(s.view(), 0, 116'667);
  EXPECT_TRUE(show.show);
  EXPECT_EQ(show, (RasterShow{true, 0, 400}));
  EXPECT_EQ(p.NextChange(116'667), std::nullopt);
}

TEST(RasterPresenter, ShowNowAndInvalidateShowWithoutPacing) {
  Screen s;
  s.view().cursor_hidden = true;
  RasterPresenter p;
  ASSERT_TRUE(p.ShowNow(s.view(), 0).show);
  // Nothing changed: a forced show draws no row anew, an unforced look shows nothing.
  EXPECT_EQ(p.ShowNow(s.view(), 1'000), (RasterShow{true, 0, 0}));
  EXPECT_EQ(p.Present(s.view(), 0, 30'000), RasterShow{});
  // The sink lost its picture: shown at the next look once the interval allows, drawn as it is.
  p.Invalidate();
  EXPECT_EQ(p.NextChange(30'000), 0);
  EXPECT_EQ(p.Present(s.view(), 0, 30'000), (RasterShow{true, 0, 0}));
  EXPECT_EQ(p.Present(s.view(), 0, 60'000), RasterShow{});
}

TEST(RasterPresenter, TheCursorsBlinkRedrawsOnlyItsRows) {
  Screen s;
  RasterPresenter p;
  EXPECT_EQ(p.Present(s.view(), 1, 0), (RasterShow{true, 0, 400}));
  EXPECT_EQ(CursorPixel(p.frame()), kGrey);  // on: the cell's foreground
  // The presenter wakes the loop when the cursor's phase ends.
  EXPECT_EQ(p.NextChange(50'000), kCursorHalf - 50'000);
  EXPECT_EQ(p.Present(s.view(), 1, kCursorHalf - 1), RasterShow{});
  // Its cell's rows alone, with the cursor off.
  EXPECT_EQ(p.Present(s.view(), 1, kCursorHalf), (RasterShow{true, 48, 64}));
  EXPECT_EQ(CursorPixel(p.frame()), kBlue);
  EXPECT_EQ(p.Present(s.view(), 1, 2 * kCursorHalf), (RasterShow{true, 48, 64}));
  EXPECT_EQ(CursorPixel(p.frame()), kGrey);
  // A cell that changed with it: all of it again.
  s.Put(0, 20, 'Z', 0x17);
  EXPECT_EQ(p.Present(s.view(), 1, 3 * kCursorHalf), (RasterShow{true, 0, 400}));
  EXPECT_EQ(CursorPixel(p.frame()), kBlue);
  // The cursor moved: the whole screen is another.
  s.view().cursor_row = 24;
  EXPECT_EQ(p.Present(s.view(), 1, 3 * kCursorHalf + 20'000), (RasterShow{true, 0, 400}));
  EXPECT_EQ(CursorPixel(p.frame()), kBlue);
  EXPECT_EQ(p.frame().At(10 * 9 + 4, 24 * 16 + 14), kBlue);  // in its off phase there too
}

TEST(RasterPresenter, BlinkingTextFollowsTheClock) {
  Screen s;
  s.view().cursor_hidden = true;
  s.Put(2, 1, 0xDB, 0x9E);  // a blinking yellow block on blue
  RasterPresenter p;
  const auto block = [&] { return p.frame().At(2 * 9 + 4, 16 + 8); };
  struct Look {
    Micros at;
    bool shown;
    std::uint32_t block;
  };
  const Look kLooks[] = {
      {0, true, PcColor(14)},
      {kTextHalf - 1, false, PcColor(14)},
      {kTextHalf, true, kBlue},
      {2 * kTextHalf - 1, false, kBlue},
      {2 * kTextHalf, true, PcColor(14)},
      {5 * kTextHalf + 7, true, kBlue},
  };
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.at);
    EXPECT_EQ(p.Present(s.view(), 0, look.at).show, look.shown);
    EXPECT_EQ(block(), look.block);
  }
  EXPECT_EQ(p.NextChange(5 * kTextHalf + 7), kTextHalf - 7);
  // Bright backgrounds instead of blink: nothing blinks, the block shows for good.
  s.view().blink = false;
  EXPECT_TRUE(p.Present(s.view(), 0, 6 * kTextHalf + 100).show);
  EXPECT_EQ(block(), PcColor(14));
  EXPECT_EQ(p.NextChange(6 * kTextHalf + 100), std::nullopt);
}

TEST(BlinkPace, PhasesAtClockTimes) {
  Screen s;
  s.Put(0, 0, 'B', 0x8F);
  const BlinkPace pace = BlinkPaceOf(s.view());
  EXPECT_EQ(pace, (BlinkPace{kTextHalf, kCursorHalf}));
  struct Case {
    Micros at;
    BlinkPhase phase;
  };
  const Case kCases[] = {
      {0, {true, true}},
      {kCursorHalf - 1, {true, true}},
      {kCursorHalf, {true, false}},
      {2 * kCursorHalf, {true, true}},  // 228570: the text's half is a microsecond longer
      {kTextHalf, {false, true}},
      {3 * kCursorHalf, {false, false}},
      {2 * kTextHalf, {true, true}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(pace.PhaseAt(c.at), c.phase) << c.at;
    EXPECT_EQ(BlinkPhaseAt(s.view(), c.at), c.phase) << c.at;
  }
  // The next change is whichever part flips first.
  EXPECT_EQ(pace.NextChangeAfter(0), kCursorHalf);
  EXPECT_EQ(pace.NextChangeAfter(2 * kCursorHalf), kTextHalf);
  EXPECT_EQ(pace.NextChangeAfter(kTextHalf), 3 * kCursorHalf);
  EXPECT_EQ(pace.TextOnly().NextChangeAfter(0), kTextHalf);
  EXPECT_EQ(pace.TextOnly().PhaseAt(kCursorHalf), (BlinkPhase{true, true}));
}

TEST(BlinkPace, OnlyWhatShowsBlinks) {
  struct Case {
    const char* what;
    void (*set)(DisplayView&);
    Micros text_half, cursor_half;
  };
  const Case kCases[] = {
      {"a blinking cell and the cursor", [](DisplayView&) {}, kTextHalf, kCursorHalf},
      {"the cursor hidden", [](DisplayView& v) { v.cursor_hidden = true; }, kTextHalf, 0},
      {"bright backgrounds", [](DisplayView& v) { v.blink = false; }, 0, kCursorHalf},
      {"video off", [](DisplayView& v) { v.video_enabled = false; }, 0, 0},
      {"a CGA's 60 frames", [](DisplayView& v) { v.frame_rate = 60; }, 16'000'000 / 60,
       8'000'000 / 60},
  };
  for (const Case& c : kCases) {
    Screen s;
    s.Put(40, 12, 'B', 0x8F);
    c.set(s.view());
    EXPECT_EQ(BlinkPaceOf(s.view()), (BlinkPace{c.text_half, c.cursor_half})) << c.what;
  }
  Screen plain;  // no blinking cell
  EXPECT_EQ(BlinkPaceOf(plain.view()), (BlinkPace{0, kCursorHalf}));
  DisplayView graphics;
  graphics.graphics = true;
  graphics.cursor_hidden = true;
  EXPECT_FALSE(BlinkPaceOf(graphics).Blinks());
  EXPECT_EQ(BlinkPaceOf(graphics).NextChangeAfter(12'345), std::nullopt);
  EXPECT_EQ(BlinkPaceOf(graphics).PhaseAt(kTextHalf), BlinkPhase{});
}

TEST(ChangedRows, LeavesOutTheSameRowsAtEitherEdge) {
  Frame f;
  f.Resize(4, 10);
  std::vector<std::uint32_t> shown = f.pixels;
  f.pixels[3 * 4 + 1] = 1;  // row 3
  f.pixels[6 * 4 + 3] = 2;  // row 6
  struct Case {
    RowBand drawn, changed;
  };
  const Case kCases[] = {
      {{0, 10}, {3, 7}}, {{4, 10}, {6, 7}}, {{0, 6}, {3, 4}},     {{4, 6}, {6, 6}},
      {{0, 99}, {3, 7}}, {{7, 3}, {3, 3}},  {{20, 30}, {10, 10}},
  };
  for (const Case& c : kCases) {
    const RowBand got = ChangedRows(f, shown, c.drawn);
    EXPECT_EQ(got, c.changed) << c.drawn.first << ".." << c.drawn.end;
  }
  EXPECT_TRUE(ChangedRows(f, shown, {4, 6}).Empty());
  // Nothing shown of this size: every row drawn is to be shown.
  EXPECT_EQ(ChangedRows(f, {}, {0, 10}), (RowBand{0, 10}));
}

}  // namespace
}  // namespace qx
