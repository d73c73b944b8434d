// The demonstration in headless runs: the scenes' screens and timing, the key waits, and the
// closing notice at every ending.
#include <gtest/gtest.h>

#include <vector>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/window_stack.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

class DemoTest : public MachineTest {
 protected:
  // Boots with `keys` and runs the start-up; the scenes can then be played one by one.
  void StartDemo(std::string_view keys = "", const MachineConfig& config = {}) {
    Boot(config, keys);
    ASSERT_TRUE(DemoStartUp());
    ClearScn();
  }
  // Milliseconds of clock time that `scene` takes.
  double Timed(void (*scene)()) {
    const Micros start = machine().clock().Now();
    scene();
    return static_cast<double>(machine().clock().Now() - start) / 1000.0;
  }
  static bool StackEmpty() { return NodeSaved(WindowStackTop) == nullptr; }
  static std::array<int, 4> Rect(const WindowImage* w) { return {X1(w), Y1(w), X2(w), Y2(w)}; }

  // The screen shows the closing notice on a light-grey-on-black screen, cursor restored.
  void ExpectClosingNotice() {
    const WindowImage* notice = GetDemoWindow(84);
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(Rect(notice), (std::array<int, 4>{23, 10, 56, 16}));
    std::vector<std::uint8_t> plain(14 + CellBytes(notice));
    ExpandImage(notice, AsImage(plain.data()));
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        std::uint8_t ch = ' ', attr = 0x07;
        if (col >= 23 && col <= 56 && row >= 10 && row <= 16) {
          const std::uint8_t* cell =
              plain.data() + 14 + static_cast<std::ptrdiff_t>((row - 10) * 34 + (col - 23)) * 2;
          if (!(cell[0] == 0xB0 && cell[1] == 0x65)) ch = cell[0], attr = cell[1];
        }
        ASSERT_EQ(CharAt(col, row), ch) << col << "," << row;
        ASSERT_EQ(AttrAt(col, row), attr) << col << "," << row;
      }
    }
    EXPECT_EQ(BiosWord(bda::kCursorShape), 0x0607);
  }
};

TEST_F(DemoTest, ScenesTakeTheTimeOfTheirScripts) {
  StartDemo("Enter*12");
  // 80 logo frames of 15 ms, 250 ms, the colour cycling 26 + 27 + ... + 50 ms, 550 ms.
  EXPECT_DOUBLE_EQ(Timed(TitleScene), 1200 + 250 + 950 + 550);
  // 38 clicks of 5 ms out and back, and the pauses between: 2000 + 1000 + 1000 + 6000 + 2000.
  EXPECT_DOUBLE_EQ(Timed(FlyingWindowScene), 38 * 5 * 2 + 12000);
  const double zoink = Timed(Zoink);
  EXPECT_NEAR(zoink, 98.2, 0.5);
  // Four pauses of 4000 ms, 500 + 50 ms, and 35 + 21 + 68 + 20 slide steps of a 5 ms click.
  EXPECT_NEAR(Timed(BouncingWindowScene), zoink + 16000 + 550 + 144 * 5, 0.01);
  // No effect waits at EffectDelay 0: only the pauses.
  EXPECT_DOUBLE_EQ(Timed(FeaturePagesScene), 0);
  // 1000 ms, DoorBuzzer 2180, four Phasers of 16 12-ms tones, 500 ms, PhoneRing 3180, three
  // PhotonTorpedos of 27 x 3 8-ms tones and one 12-ms tone, sixty 33-ms ElectronicSounds.
  EXPECT_DOUBLE_EQ(Timed(SoundTeaserScene), 1000 + 2180 + 4 * 192 + 500 + 3180 + 3 * 660 + 60 * 33);
  EXPECT_DOUBLE_EQ(Timed(PushPopScene), 8 * 2000 + 5000 + 8 * 1000);
  // At EffectDelay 10 every box waits after each of its closing-curtain pairs and opening-curtain
  // columns, besides its 300 and 200 ms.
  int grid = 1000;
  for (int n = 56; n <= 80; ++n) {
    const int w = X2(DemoWindows[n]) - X1(DemoWindows[n]) + 1;
    grid += 300 + 10 * ((w + 1) / 2) + 10 * w + 200;
  }
  EXPECT_DOUBLE_EQ(Timed(BoxGridScene), grid);
}

TEST_F(DemoTest, FlyingWindowComesBackHomeWithTheStackEmpty) {
  StartDemo("Enter");
  FlyingWindowScene();
  EXPECT_TRUE(StackEmpty());
  EXPECT_EQ(Rect(DemoWindows[1]), (std::array<int, 4>{1, 1, 16, 6}));
  EXPECT_EQ(FlyCount, 1);
  // The bottom and left stops were pulled onto the screen.
  EXPECT_EQ(FlyTrail[27].y2, 25);
  EXPECT_EQ(FlyTrail[28].x1, 1);
}

TEST_F(DemoTest, BoxGridLeavesEveryBoxAtHome) {
  StartDemo("Enter");
  std::vector<std::array<int, 4>> homes;
  for (int n = 56; n <= 80; ++n) homes.push_back(Rect(DemoWindows[n]));
  BoxGridScene();
  EXPECT_TRUE(StackEmpty());
  for (int n = 56; n <= 80; ++n) EXPECT_EQ(Rect(DemoWindows[n]), homes[n - 56]) << n;
  EXPECT_EQ(Rect(DemoWindows[80]), (std::array<int, 4>{33, 10, 48, 13}));
}

TEST_F(DemoTest, PushPopEndsOnTheClearedScreen) {
  StartDemo("Enter");
  PushPopScene();
  EXPECT_TRUE(StackEmpty());
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(CharAt(col, row), ' ');
      ASSERT_EQ(AttrAt(col, row), TextAttr);
    }
  }
}

TEST_F(DemoTest, KeysTypedAheadOfAWaitAreDiscarded) {
  // Esc arrives while the window flies; the prompt's ClearKb drops it and Enter ends the wait.
  StartDemo("+3000 Esc Enter");
  FlyingWindowScene();
  auto& headless = dynamic_cast<HeadlessFrontend&>(machine().frontend());
  EXPECT_EQ(headless.KeysLeft(), 0u);
  EXPECT_EQ(headless.Waits(), 1);
}

TEST_F(DemoTest, AKeyEndsTheTitleColourCyclingAfterThePass) {
  // The cycling starts at 1450 ms; a key at 1600 ms ends it at the end of that pass.
  StartDemo("+1600 Esc");
  const double ms = Timed(TitleScene);
  EXPECT_LT(ms, 2950);
  EXPECT_GE(ms, 1600 + 550);
  EXPECT_FALSE(KeyStruck());  // discarded at the end of the scene
}

TEST_F(DemoTest, WholeRunEndsWithTheClosingNotice) {
  // One key for every wait, in order: the opening and feature scenes' eleven, the graphics
  // scene, the three forms and the box pattern of the field-entry scene, the box grid, "EXIT"
  // in the sound menu (End, then Enter), the file library; Esc at the colour-map editor, the
  // pause and the window mover; the closing feature boxes. Esc continues at a pause like any key.
  Boot({}, "Esc*11 Esc Esc*4 Esc End Enter Esc Esc*3 Esc");
  EXPECT_EQ(RunProgram(DemoProgram), 0);
  ExpectClosingNotice();
  auto& headless = dynamic_cast<HeadlessFrontend&>(machine().frontend());
  EXPECT_EQ(headless.KeysLeft(), 0u);
  EXPECT_EQ(headless.Waits(), 24);
}

TEST_F(DemoTest, CtrlCAtEitherKindOfWaitEndsWithTheClosingNotice) {
  for (const char* keys : {"CtrlC", "Enter CtrlC"}) {  // a PressAnyKeyPrompt, then a WaitForKey
    Boot({}, keys);
    EXPECT_EQ(RunProgram(DemoProgram), 0) << keys;
    ExpectClosingNotice();
    auto& headless = dynamic_cast<HeadlessFrontend&>(machine().frontend());
    EXPECT_EQ(headless.KeysLeft(), 0u);
  }
}

TEST_F(DemoTest, RunTimeErrorAndAnEarlyEndAlsoShowTheNotice) {
  Boot();
  EXPECT_EQ(RunProgram([] {
              DemoStartUp();
              RunError(204);
            }),
            204);
  ExpectClosingNotice();
  Boot();
  EXPECT_EQ(RunProgram([] {
              DemoStartUp();
              Halt(0);
            }),
            0);
  ExpectClosingNotice();
}

TEST_F(DemoTest, ReportWindowErrorWritesOneLineAndReadsOneKey) {
  Boot({}, "Esc");
  EXPECT_EQ(RunProgram([] {
              DemoStartUp();
              WindowError = 92;
              ReportWindowError();
            }),
            0);
  auto& headless = dynamic_cast<HeadlessFrontend&>(machine().frontend());
  EXPECT_EQ(headless.Waits(), 1);
  EXPECT_EQ(headless.KeysLeft(), 0u);
  ExpectClosingNotice();
}

TEST_F(DemoTest, CaptureScreenAreaCopiesTheRectangle) {
  StartDemo();
  for (int c = 52; c <= 64; ++c)
    Mem().Write16(0xB8000 + (5 * 80 + c - 1) * 2, static_cast<std::uint16_t>(0x1E00 | c));  // row 6
  const std::uint32_t free_before = machine().heap().MemAvail();
  WindowImage* box = nullptr;
  CaptureScreenArea(box, 52, 5, 64, 9);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(CellBytes(box), 130);
  EXPECT_EQ(KindLetter(box), 'S');
  EXPECT_EQ(free_before - machine().heap().MemAvail(), 144u);
  const std::uint8_t* second_row = ImageCell(box, X1(box), 6);  // row 6 of the screen
  EXPECT_EQ(second_row[0], 52);
  EXPECT_EQ(second_row[1], 0x1E);
}

TEST_F(DemoTest, CaptureWithoutMemoryShowsTheMessageForASecond) {
  MachineConfig small;
  small.heap_bytes = 1024;
  StartDemo("", small);
  void* hog = machine().heap().Allocate(static_cast<std::uint16_t>(machine().heap().MaxAvail()));
  ASSERT_NE(hog, nullptr);
  WindowImage* box = nullptr;
  const Micros start = machine().clock().Now();
  CaptureScreenArea(box, 52, 5, 64, 9);
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(WindowError, 92);
  EXPECT_EQ(machine().clock().Now() - start, 1'000'000);
  EXPECT_EQ(RowText(25, 1, 28), std::string(28, ' '));  // the message was erased again
}

}  // namespace
}  // namespace qx::test
