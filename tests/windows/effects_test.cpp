// The display effects' orders and waits, recorded through a painter, and the text screen's
// effects timed by the virtual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <algorithm>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include "screen/screen_watcher.h"
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

// Records what an effect draws; a wait is recorded as a step boundary.
class RecordingPainter final : public CellPainter {
 public:
  struct Run {
    int row, x1, x2;
    friend bool operator==(const Run&, const Run&) = default;
  };
  void DrawRun(const WindowImage*, int row, int x1, int x2) override {
    runs.push_back({row, x1, x2});
    current.push_back({row, x1, x2});
  }
  void Wait() override {
    ++waits;
    steps.push_back(current);
    current.clear();
  }
  // Columns (from 0 at the window's left) drawn per step, for the column effects.
  std::vector<std::vector<int>> StepColumns(int x1) const {
    std::vector<std::vector<int>> out;
    for (const auto& step : steps) {
      std::vector<int> cols;  // in the order first drawn
      for (const Run& r : step) {
        if (std::find(cols.begin(), cols.end(), r.x1 - x1) == cols.end()) cols.push_back(r.x1 - x1);
      }
      out.push_back(cols);
    }
    return out;
  }
  std::vector<Run> runs;
  std::vector<Run> current;
  std::vector<std::vector<Run>> steps;
  int waits = 0;
};

Bytes Rect(int x1, int y1, int x2, int y2) {
  Bytes b(kImageHeaderSize);
  SetRect(AsImage(b.data()), static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1),
          static_cast<std::uint8_t>(x2), static_cast<std::uint8_t>(y2));
  return b;
}

// Every cell of the rectangle drawn at least once, and nothing outside it.
void ExpectCovers(const RecordingPainter& p, int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> seen;
  for (const auto& r : p.runs) {
    ASSERT_TRUE(r.row >= y1 && r.row <= y2 && r.x1 >= x1 && r.x2 <= x2 && r.x1 <= r.x2);
    for (int c = r.x1; c <= r.x2; ++c) seen.insert({c, r.row});
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>((x2 - x1 + 1) * (y2 - y1 + 1)));
}

using Columns = std::vector<std::vector<int>>;

TEST(EffectOrderTest, CurtainOpenGoesOutFromTheMiddleAlternating) {
  const std::pair<int, std::vector<int>> cases[] = {
      {5, {2, 1, 3, 0, 4}}, {4, {1, 2, 0, 3}}, {6, {2, 3, 1, 4, 0, 5}}, {1, {0}}, {2, {0, 1}}};
  for (const auto& [w, order] : cases) {
    Bytes img = Rect(10, 4, 9 + w, 6);
    RecordingPainter p;
    CurtainOpenShow(AsImage(img.data()), p);
    Columns want;
    for (int k : order) want.push_back({k});
    EXPECT_EQ(p.StepColumns(10), want) << "width " << w;
    EXPECT_EQ(p.waits, w);
    ExpectCovers(p, 10, 4, 9 + w, 6);
    // Each column top to bottom, one cell per draw.
    EXPECT_EQ(p.steps[0], (std::vector<RecordingPainter::Run>{{4, 10 + order[0], 10 + order[0]},
                                                              {5, 10 + order[0], 10 + order[0]},
                                                              {6, 10 + order[0], 10 + order[0]}}));
  }
}

TEST(EffectOrderTest, CurtainCloseComesInFromBothEdges) {
  const std::pair<int, Columns> cases[] = {
      {5, {{0, 4}, {1, 3}, {2}}},  // the middle column twice in the last step
      {4, {{0, 3}, {1, 2}}},
      {1, {{0}}},
  };
  for (const auto& [w, want] : cases) {
    Bytes img = Rect(1, 1, w, 2);
    RecordingPainter p;
    CurtainCloseShow(AsImage(img.data()), p);
    EXPECT_EQ(p.StepColumns(1), want) << "width " << w;
    ExpectCovers(p, 1, 1, w, 2);
  }
  Bytes odd = Rect(1, 1, 5, 1);
  RecordingPainter p;
  CurtainCloseShow(AsImage(odd.data()), p);
  EXPECT_EQ(p.steps.back(), (std::vector<RecordingPainter::Run>{{1, 3, 3}, {1, 3, 3}}));
}

TEST(EffectOrderTest, VerticalBlindsPassSixApart) {
  const std::pair<int, Columns> cases[] = {
      {14, {{0, 6, 12}, {1, 7, 13}, {2, 8}, {3, 9}, {4, 10}, {5, 11}}},
      {3, {{0}, {1}, {2}}},
      {6, {{0}, {1}, {2}, {3}, {4}, {5}}},
  };
  for (const auto& [w, want] : cases) {
    Bytes img = Rect(5, 2, 4 + w, 4);
    RecordingPainter p;
    VerticalBlindShow(AsImage(img.data()), p);
    EXPECT_EQ(p.StepColumns(5), want) << "width " << w;
    ExpectCovers(p, 5, 2, 4 + w, 4);
  }
}

TEST(EffectOrderTest, HorizontalBlindsPassFourApartWaitingAfterEachRow) {
  const std::pair<int, std::vector<int>> cases[] = {
      {10, {1, 5, 9, 2, 6, 10, 3, 7, 4, 8}},
      {3, {1, 2, 3}},
      {1, {1}},
  };
  for (const auto& [h, rows] : cases) {
    Bytes img = Rect(3, 7, 12, 6 + h);
    RecordingPainter p;
    HorizontalBlindShow(AsImage(img.data()), p);
    std::vector<int> got;
    for (const auto& step : p.steps) {
      ASSERT_EQ(step.size(), 1u);  // one whole row per draw
      EXPECT_EQ(step[0].x1, 3);
      EXPECT_EQ(step[0].x2, 12);
      got.push_back(step[0].row - 6);
    }
    EXPECT_EQ(got, rows);
    EXPECT_TRUE(p.current.empty());
  }
}

TEST(EffectOrderTest, ExplodeGrowsByItsStepFromTheCentre) {
  struct Case {
    int x1, y1, x2, y2;
    RecordingPainter::Run first_frame_top;  // top row and columns of the first frame
    int frames;
  };
  const Case cases[] = {
      {11, 5, 30, 5, {5, 11, 30}, 1},     // 20 x 1: Step 21, complete at once
      {11, 5, 15, 6, {5, 11, 15}, 1},     // 5 x 2: Step 4 (2.5 rounds to 3)
      {11, 5, 17, 9, {6, 12, 16}, 2},     // 7 x 5: Step 2 (1.4 rounds to 1), centre (14, 7)
      {40, 12, 40, 12, {12, 40, 40}, 1},  // one cell
      {1, 1, 80, 25, {12, 36, 44}, 12},   // Step 4 (3.2 rounds to 3), centre (40, 13)
  };
  for (const Case& c : cases) {
    Bytes img = Rect(c.x1, c.y1, c.x2, c.y2);
    RecordingPainter p;
    ExplodeShow(AsImage(img.data()), p);
    ASSERT_FALSE(p.steps.empty());
    EXPECT_EQ(p.steps[0].front(), c.first_frame_top) << c.x2 - c.x1 + 1 << "x" << c.y2 - c.y1 + 1;
    EXPECT_EQ(p.waits, c.frames);
    // The last frame is the whole window, drawn row by row.
    const auto& last = p.steps.back();
    ASSERT_EQ(last.size(), static_cast<std::size_t>(c.y2 - c.y1 + 1));
    for (std::size_t i = 0; i < last.size(); ++i) {
      EXPECT_EQ(last[i], (RecordingPainter::Run{c.y1 + static_cast<int>(i), c.x1, c.x2}));
    }
  }
}

TEST(FadeTest, GeneratorStartsAt466And913And181AndCyclesIn2047) {
  std::uint16_t state = kFadeStart;
  const FadeCell a = NextFadeCell(state), b = NextFadeCell(state), c = NextFadeCell(state);
  EXPECT_EQ((std::array<int, 6>{a.col, a.row, b.col, b.row, c.col, c.row}),
            (std::array<int, 6>{46, 6, 9, 13, 18, 1}));
  std::set<int> seen;
  state = kFadeStart;
  for (int i = 0; i < 2047; ++i) {
    const FadeCell f = NextFadeCell(state);
    seen.insert((f.col - 1) * 25 + f.row - 1);
  }
  EXPECT_EQ(seen.size(), 2047u);
  EXPECT_EQ(seen.count(0x7FF), 0u);
  EXPECT_EQ(*seen.rbegin(), 2046);
  // After a whole cycle the order starts again.
  const FadeCell again = NextFadeCell(state);
  EXPECT_EQ(again.col, 46);
  EXPECT_EQ(again.row, 6);
}

TEST(FadeTest, FullScreenDrawsEveryCellOnceAndWaitsAfterAllButTheLast) {
  Bytes img = Rect(1, 1, 80, 25);
  RecordingPainter p;
  std::uint16_t state = 0;
  FadeShow(AsImage(img.data()), p, state);
  EXPECT_EQ(p.runs.size(), 2000u);
  EXPECT_EQ(p.waits, 1999);
  ExpectCovers(p, 1, 1, 80, 25);
  EXPECT_EQ(p.runs[0], (RecordingPainter::Run{6, 46, 46}));
  EXPECT_EQ(p.runs[1], (RecordingPainter::Run{13, 9, 9}));
  EXPECT_EQ(p.runs[2], (RecordingPainter::Run{1, 18, 18}));
}

TEST(FadeTest, ACellOutsideTheWindowCostsNothingAndOneCellNeverWaits) {
  Bytes one = Rect(18, 1, 18, 1);  // the third position of the order
  RecordingPainter p;
  std::uint16_t state = 0;
  FadeShow(AsImage(one.data()), p, state);
  EXPECT_EQ(p.runs, (std::vector<RecordingPainter::Run>{{1, 18, 18}}));
  EXPECT_EQ(p.waits, 0);
}

TEST(FadeTest, RowsBeyond25TakeTwoPassesWithAlternatingOffsets) {
  // 80 x 50: the first pass draws the first position as is, the second 25 rows lower, the third
  // as is; the second pass starts with the flag set.
  Bytes img = Rect(1, 1, 80, 50);
  RecordingPainter p;
  std::uint16_t state = 0;
  FadeShow(AsImage(img.data()), p, state);
  EXPECT_EQ(p.runs.size(), 4000u);
  EXPECT_EQ(p.waits, 3999);
  ExpectCovers(p, 1, 1, 80, 50);
  using Run = RecordingPainter::Run;
  EXPECT_EQ((std::vector<Run>(p.runs.begin(), p.runs.begin() + 3)),
            (std::vector<Run>{{6, 46, 46}, {38, 9, 9}, {1, 18, 18}}));
  EXPECT_EQ((std::vector<Run>(p.runs.begin() + 2000, p.runs.begin() + 2003)),
            (std::vector<Run>{{31, 46, 46}, {13, 9, 9}, {26, 18, 18}}));

  // A window in rows 20 to 30 uses the two-pass order too, and ends on its last cell.
  Bytes mid = Rect(1, 20, 80, 30);
  RecordingPainter q;
  FadeShow(AsImage(mid.data()), q, state);
  EXPECT_EQ(q.runs.size(), 880u);
  EXPECT_EQ(q.waits, 879);
  ExpectCovers(q, 1, 20, 80, 30);
}

class TextEffectTest : public EngineTest, public ::testing::WithParamInterface<std::uint8_t> {};

// Every effect, on the real screen: the window ends up exactly drawn, marker cells honoured,
// the cursor shape as before and ActiveWindow set, whatever the effect number.
TEST_P(TextEffectTest, DrawsTheWholeWindowHonouringMarkers) {
  const std::uint8_t effect = GetParam();
  FillScreen();
  auto cell = [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    if (col == 36 && row == 12) return {0xB0, 0x65};  // transparent
    if (col == 40 && row == 14) return {0xDB, 0x65};  // shadow
    return WindowCell(col, row);
  };
  Bytes img = PackedImage(35, 11, 48, 16, cell);
  const Bytes before = Screen();
  SetCursor(6, 7);
  ShowWindow(effect, AsImage(img.data()));
  EXPECT_EQ(WindowError, 0);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::uint8_t* was = &before[(row - 1) * 160 + (col - 1) * 2];
      std::pair<std::uint8_t, std::uint8_t> want{was[0], was[1]};
      const bool inside = col >= 35 && col <= 48 && row >= 11 && row <= 16;
      if (inside) want = cell(col, row);
      if (col == 36 && row == 12) want = {was[0], was[1]};
      if (col == 40 && row == 14) want = {was[0], ShadowAttr};
      ASSERT_EQ((std::pair{Cell(col, row)[0], Cell(col, row)[1]}), want)
          << "effect " << int(effect) << " at " << col << "," << row;
    }
  }
  EXPECT_EQ(ActiveWindow, (ActiveRect{35, 11, 48, 16}));
  std::int16_t s = 0, e = 0;
  GetCursor(s, e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 7);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, TextEffectTest,
                         ::testing::Values<std::uint8_t>(0, 1, 2, 3, 4, 5, 6, 7, 8, 255));

// The six effect routines called by themselves on the text screen, with a plain or a packed
// image: the screen at the first wait shows the effect's first step and nothing else of the
// window, every step waits once, and at the end the whole window is there.
struct TextEffect {
  const char* name;
  void (*show)(const WindowImage*);
  // Whether the window's cell (k, r), from 0 at its top-left, is drawn in the first step.
  bool (*first_step)(int k, int r);
  int waits;
};

void PrintTo(const TextEffect& e, std::ostream* os) {
  *os << e.name;
}

// The window: 14 x 6 cells at (40,4)-(53,9), around the fade's first position (46,6).
constexpr int kLeft = 40, kTop = 4, kRight = 53, kBottom = 9;

const TextEffect kTextEffects[] = {
    // Step 14 / 6 rounded, plus 1: 3 columns a side and a row up and down from (46,6).
    {"ExplodeShow", ExplodeShow, [](int k, int r) { return k >= 3 && k <= 9 && r >= 1 && r <= 3; },
     3},
    {"CurtainOpenShow", CurtainOpenShow, [](int k, int) { return k == 6; }, 14},
    {"CurtainCloseShow", CurtainCloseShow, [](int k, int) { return k == 0 || k == 13; }, 7},
    {"VerticalBlindShow", VerticalBlindShow, [](int k, int) { return k % 6 == 0; }, 6},
    {"HorizontalBlindShow", HorizontalBlindShow, [](int, int r) { return r == 0; }, 6},
    {"FadeShow", FadeShow, [](int k, int r) { return k == 6 && r == 2; }, 14 * 6 - 1},
};

class TextScreenEffectTest : public EngineTest,
                             public ::testing::WithParamInterface<std::tuple<TextEffect, bool>> {
 protected:
  void SetUp() override {
    frontend_ = &BootWatched("");
    InitScreenServices();
    InitWindowEngine();
  }
  ScreenWatcher* frontend_ = nullptr;
};

TEST_P(TextScreenEffectTest, FirstStepThenTheWholeWindow) {
  const auto& [effect, packed] = GetParam();
  FillScreen();
  const Bytes before = Screen();
  Bytes img = packed ? PackedImage(kLeft, kTop, kRight, kBottom, WindowCell)
                     : PlainImage(kLeft, kTop, kRight, kBottom, WindowCell);
  EffectDelay = 1;
  effect.show(AsImage(img.data()));
  EXPECT_EQ(WindowError, 0);

  std::vector<const SeenScreen*> waits;
  for (const SeenScreen& s : frontend_->Seen()) {
    if (s.kind == WaitKind::kDelay) waits.push_back(&s);
  }
  ASSERT_EQ(static_cast<int>(waits.size()), effect.waits);
  // What cell (col, row) must show: the window's cell once drawn, else the old screen's.
  auto expect = [&](auto cell_at, auto drawn, const char* when) {
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool inside = col >= kLeft && col <= kRight && row >= kTop && row <= kBottom;
        const std::uint8_t* was = &before[(row - 1) * 160 + (col - 1) * 2];
        std::pair<std::uint8_t, std::uint8_t> want{was[0], was[1]};
        if (inside && drawn(col - kLeft, row - kTop)) want = WindowCell(col, row);
        ASSERT_EQ(cell_at(col, row), want) << when << " at " << col << "," << row;
      }
    }
  };
  expect(
      [&](int col, int row) {
        return std::pair{waits[0]->Char(col, row), waits[0]->Attr(col, row)};
      },
      effect.first_step, "first wait");
  expect(
      [&](int col, int row) {
        return std::pair{Cell(col, row)[0], Cell(col, row)[1]};
      },
      [](int, int) { return true; }, "end");
}

INSTANTIATE_TEST_SUITE_P(SixEffects, TextScreenEffectTest,
                         ::testing::Combine(::testing::ValuesIn(kTextEffects), ::testing::Bool()),
                         [](const auto& tc) {
                           return std::string(std::get<0>(tc.param).name) +
                                  (std::get<1>(tc.param) ? "Packed" : "Plain");
                         });

class EffectTimingTest : public EngineTest {};

// With EffectDelay 1 the virtual clock counts the waits: one millisecond each.
TEST_F(EffectTimingTest, EveryWaitIsOneDelayOfEffectDelay) {
  struct Case {
    std::uint8_t effect;
    int x1, y1, x2, y2;
    Micros waits;
  };
  const Case cases[] = {
      {6, 1, 1, 80, 25, 1999}, {7, 40, 12, 40, 12, 0}, {2, 1, 1, 80, 25, 80}, {3, 1, 1, 80, 25, 40},
      {4, 1, 1, 80, 25, 6},    {5, 1, 1, 80, 25, 25},  {1, 1, 1, 80, 25, 12}, {0, 1, 1, 80, 25, 0},
  };
  EffectDelay = 1;
  for (const Case& c : cases) {
    Bytes img = PlainImage(c.x1, c.y1, c.x2, c.y2, WindowCell);
    Delay(1);  // start on a deadline, so that the next delays are whole milliseconds
    const Micros start = machine().clock().Now();
    ShowWindow(c.effect, AsImage(img.data()));
    EXPECT_EQ(machine().clock().Now() - start, c.waits * 1000) << "effect " << int(c.effect);
  }
  EffectDelay = 0;
  Bytes img = PlainImage(1, 1, 80, 25, WindowCell);
  const Micros start = machine().clock().Now();
  ShowWindow(6, AsImage(img.data()));
  EXPECT_EQ(machine().clock().Now(), start);
}

}  // namespace
}  // namespace qx::test
