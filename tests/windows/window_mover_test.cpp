// The window mover: the edge limits of MoveWindow, what a move uncovers and redraws, and
// KeyMoveWindow driven by key scripts, which must always leave the screen as it found it.
#include <quorvantix/windows/window_mover.h>

#include <gtest/gtest.h>

#include <optional>

#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include "engine_fixture.h"
#include "screen/screen_watcher.h"

namespace qx::test {
namespace {

// Moves windows over a patterned screen and compares the result with a picture worked out
// separately by Composed. Start boots the machine with its typed keys and must run first in each
// test, since the other steps work on that machine. MoveWindow is called directly with a copy of
// the screen under the window, from which uncovered cells come back. KeyMoveWindow is driven by
// the key script and judged by the window's header, the restored screen, the clock and the screens
// the watcher recorded.
class MoverTest : public EngineTest {
 protected:
  // Left empty so that the base fixture's set-up does not run: each test boots through Start with
  // its own keys and heap size.
  void SetUp() override {}
  // A fresh machine typing `keys`, with the screen filled with a pattern.
  void Start(std::string_view keys, std::uint32_t heap = 0) {
    MachineConfig config;
    if (heap != 0) config.heap_bytes = heap;
    frontend_ = &BootWatched(keys, config);
    InitScreenServices();
    InitWindowEngine();
    FillScreen();
  }
  // What the screen must show with window `w` drawn over `under`.
  static Bytes Composed(const Bytes& under, const Bytes& w) {
    Bytes s = under;
    const WindowImage* img = AsImage(w.data());
    for (int row = Y1(img); row <= Y2(img); ++row) {
      for (int col = X1(img); col <= X2(img); ++col) {
        const std::uint8_t* c = ImageCell(img, col, row);
        // Two bytes a cell and 160 a row: column 3 of row 2 is at 160 + 4 = 164.
        const std::size_t at = (row - 1) * 160 + (col - 1) * 2;
        if (c[0] == 0xB0 && c[1] == 0x65) continue;
        // A shadow cell keeps the character below and changes just its attribute; the transparent
        // cell above changes neither.
        if (c[0] == 0xDB && c[1] == 0x65) {
          s[at + 1] = ShadowAttr;
          continue;
        }
        s[at] = c[0];
        s[at + 1] = c[1];
      }
    }
    return s;
  }
  Micros Now() { return machine().clock().Now(); }
  ScreenWatcher* frontend_ = nullptr;
};

TEST_F(MoverTest, EdgesStopOneShortOnTheRightAndBottomAndAtOneOnTheLeftAndTop) {
  Start("");
  struct Case {
    char dir;
    int x1, y1, x2, y2;  // starting rectangle
    int moves;           // how many succeed
  };
  const Case cases[] = {
      {'R', 70, 5, 75, 8, 4},  // right edge ends on 79
      {'r', 70, 5, 79, 8, 0},  // already on 79
      {'L', 2, 5, 10, 8, 1},   // left edge ends on 1
      {'D', 5, 18, 9, 22, 2},  // bottom edge ends on 24
      {'u', 5, 3, 9, 7, 2},    // top edge ends on 1
      {'X', 5, 3, 9, 7, 0},    // not a direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.dir);
    FillScreen();
    const Bytes under = Screen();
    Bytes w = PlainImage(c.x1, c.y1, c.x2, c.y2, WindowCell);
    WindowImage* img = AsImage(w.data());
    int succeeded = 0;
    // Ten tries are more than any case allows, so the refusals after the last good move are tested
    // too: 'R' takes the right edge from 75 to 79 in four moves and is then refused six times.
    for (int i = 0; i < 10; ++i) {
      bool moved = true;
      MoveWindow(c.dir, 'B', img, under.data(), moved);
      EXPECT_EQ(WindowError, kErrNone);
      succeeded += moved;
    }
    EXPECT_EQ(succeeded, c.moves);
    const int dx = (c.dir == 'R' || c.dir == 'r') ? c.moves : c.dir == 'L' ? -c.moves : 0;
    const int dy = (c.dir == 'D') ? c.moves : (c.dir == 'u') ? -c.moves : 0;
    EXPECT_EQ(X1(img), c.x1 + dx);
    EXPECT_EQ(Y1(img), c.y1 + dy);
    EXPECT_EQ(X2(img) - X1(img), c.x2 - c.x1);
    EXPECT_EQ(Y2(img) - Y1(img), c.y2 - c.y1);
    // Moves onto an unchanged screen: each uncovered strip came back from the copy.
    if (c.moves > 0) {
      // The window is not shown before its first move, so a case without moves has no window on
      // the screen to compare.
      EXPECT_EQ(Screen(), Composed(under, w));
    }
  }
}

TEST_F(MoverTest, RedrawModesTakeCharactersAttributesOrBoth) {
  Start("");
  const Bytes under = Screen();
  Bytes w = PlainImage(10, 5, 14, 7, WindowCell);
  for (const char mode : {'c', 'A', 'B'}) {
    SCOPED_TRACE(mode);
    Bytes copy = under;
    // Each mode has to start from the same screen and place, because the mode before left its
    // window drawn one row lower.
    SnapShot(kSnapRestore, copy.data());
    PositionWindow(AsImage(w.data()), 10, 5);
    bool moved = false;
    MoveWindow('D', mode, AsImage(w.data()), under.data(), moved);
    ASSERT_TRUE(moved);
    for (int col = 10; col <= 14; ++col) {
      // The window's top row, built for row 5, now stands on row 6, so its cells are set against
      // what the screen's pattern has there.
      const auto [ch, attr] = WindowCell(col, 5);
      const auto [sch, sattr] = ScreenCell(col, 6);
      EXPECT_EQ(CharAt(col, 6), mode == 'A' ? sch : ch);
      EXPECT_EQ(AttrAt(col, 6), mode == 'c' ? sattr : attr);
      // Row 5 is uncovered in every mode.
      EXPECT_EQ(CharAt(col, 5), ScreenCell(col, 5).first);
    }
  }
}

TEST_F(MoverTest, SeeThroughCellsShowTheScreenUnderTheWindowAfterAMove) {
  Start("");
  const Bytes under = Screen();
  // A window with a transparent middle column and a shadow on its right.
  Bytes w = PlainImage(20, 5, 24, 8, [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    if (col == 22) return {0xB0, 0x65};
    if (col == 24) return {0xDB, 0x65};
    return WindowCell(col, row);
  });
  WindowImage* img = AsImage(w.data());
  // Shown first, so the moves must also clear the shadow and the see-through column of the old
  // place. After two moves these stand at columns 26 and 24.
  NormalShow(img);
  bool moved = false;
  MoveWindow('R', 'B', img, under.data(), moved);
  MoveWindow('R', 'B', img, under.data(), moved);
  ASSERT_TRUE(moved);
  EXPECT_EQ(Screen(), Composed(under, w));
}

TEST_F(MoverTest, NilOrBrokenImagesMoveNothing) {
  Start("");
  const Bytes before = Screen();
  bool moved = true;
  MoveWindow('R', 'B', nullptr, before.data(), moved);
  EXPECT_FALSE(moved);
  EXPECT_EQ(WindowError, kErrNil);
  Bytes w = PlainImage(10, 5, 14, 7, WindowCell);
  // 5 x 3 cells need 30 bytes; 4 contradicts the rectangle, and the call must stop before it
  // changes the place or the screen.
  SetCellBytes(AsImage(w.data()), 4);
  MoveWindow('R', 'B', AsImage(w.data()), before.data(), moved);
  EXPECT_EQ(WindowError, kErrBadImage);
  EXPECT_EQ(X1(AsImage(w.data())), 10);
  EXPECT_EQ(Screen(), before);
}

TEST_F(MoverTest, EscFirstLeavesEverythingAndDoesNotPause) {
  Start("Esc");
  SetCursor(6, 7);
  const Bytes before = Screen();
  Bytes w = PackedImage(10, 5, 30, 12, WindowCell);
  const Micros t0 = Now();
  // Starts true: with no move made there is nothing to cancel, so Esc must report false, unlike
  // the Esc after moves further down.
  bool cancelled = true;
  KeyMoveWindow(AsImage(w.data()), cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_LT(Now() - t0, 100'000);
  EXPECT_EQ(X1(AsImage(w.data())), 10);
  EXPECT_EQ(Y1(AsImage(w.data())), 5);
  EXPECT_EQ(Screen(), before);
  std::int16_t s = 0, e = 0;
  GetCursor(s, e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 7);
  EXPECT_EQ(WindowError, kErrNone);
}

struct KeyCase {
  const char* name;
  const char* keys;
  int dx, dy;
};

class MoverKeys : public MoverTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(MoverKeys, EnterKeepsThePlaceAndTheScreenComesBack) {
  Start(GetParam().keys);
  const Bytes before = Screen();
  const std::uint32_t free_before = Free();
  Bytes w = PlainImage(10, 5, 30, 12, WindowCell);
  bool cancelled = true;
  KeyMoveWindow(AsImage(w.data()), cancelled);
  EXPECT_FALSE(cancelled);
  // Only the header keeps the new place; the window itself is gone from the screen, and the memory
  // taken on the way is given back.
  EXPECT_EQ(X1(AsImage(w.data())), 10 + GetParam().dx);
  EXPECT_EQ(Y1(AsImage(w.data())), 5 + GetParam().dy);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(Free(), free_before);
}

// dx and dy are the net steps: Down, Down, Up, Left ends one column left and one row down. Keys
// that are not arrows must leave the window where it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, MoverKeys,
    testing::Values(KeyCase{"ThreeRights", "Right*3 Enter", 3, 0},
                    KeyCase{"FourArrows", "Down Down Up Left Enter", -1, 1},
                    KeyCase{"KeypadRightDown", "KP6 KP6 KP2 Enter", 2, 1},
                    KeyCase{"KeypadUpLeft", "KP8 KP4 Enter", -1, -1},
                    KeyCase{"OtherKeys", "\"a\" Space Home F1 Tab Enter", 0, 0},
                    KeyCase{"EscAtOnce", "Esc", 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& tc) { return std::string(tc.param.name); });

TEST_F(MoverTest, EscAfterMovesShowsTheStartForThreeQuartersOfASecond) {
  Start("Right Down Esc");
  const Bytes before = Screen();
  Bytes w = PackedImage(10, 5, 30, 12, WindowCell);
  const Micros t0 = Now();
  bool cancelled = false;
  KeyMoveWindow(AsImage(w.data()), cancelled);
  EXPECT_TRUE(cancelled);
  // Delay keeps absolute deadlines, so the pause may start a few port accesses early.
  EXPECT_GE(Now() - t0, 740'000);
  EXPECT_LT(Now() - t0, 800'000);
  EXPECT_EQ(X1(AsImage(w.data())), 10);
  EXPECT_EQ(Y1(AsImage(w.data())), 5);
  EXPECT_EQ(Screen(), before);
  // During the pause the window stood at its starting place over the untouched screen.
  const SeenScreen* pause = nullptr;
  // Picks the last long delay among the recorded waits; 700,000 microseconds lies a little below
  // the pause of three quarters of a second.
  for (const SeenScreen& s : frontend_->Seen()) {
    if (s.kind == WaitKind::kDelay && s.pause >= 700'000) pause = &s;
  }
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->cells, Composed(before, PlainImage(10, 5, 30, 12, WindowCell)));
}

TEST_F(MoverTest, NoMemoryForTheScreenCopyReadsNoKey) {
  // The copy of an 80 x 25 screen takes 4000 bytes, more than this whole heap, so both keys must
  // still be waiting afterwards.
  Start("Right Enter", 3000);
  const Bytes before = Screen();
  Bytes w = PlainImage(10, 5, 30, 12, WindowCell);
  bool cancelled = true;
  KeyMoveWindow(AsImage(w.data()), cancelled);
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(frontend_->KeysLeft(), 2u);
  EXPECT_EQ(X1(AsImage(w.data())), 10);
}

}  // namespace
}  // namespace qx::test
