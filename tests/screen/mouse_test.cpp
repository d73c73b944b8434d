// The mouse as a program reads it: through the driver's functions, and with the keys in the
// order things happened; the front end's reports (here a key script's mouse steps) answer a
// program that polls, not one that waits in the keyboard BIOS.
#include <quorvantix/screen/mouse.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/keys.h>
#include "screen/mouse_events.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

Registers MouseCall(std::uint16_t ax, std::uint16_t bx = 0) {
  Registers r{};
  r.ax = ax;
  r.bx = bx;
  Intr(0x33, r);
  return r;
}

class MouseTest : public MachineTest {};

TEST_F(MouseTest, KeysAndMouseEventsComeInTheOrderTheyHappened) {
  Boot({},
       "Click@10,5 \"a\" Press@3,4 Drag@4,4 Drag@4,4 Drag@6,7 Release@6,7 RightClick@80,25 "
       "Click@200,100 Move@9,9 Enter");
  ASSERT_TRUE(MouseReset());
  std::vector<std::string> got;
  for (int i = 0; i < 12; ++i) got.push_back(Describe(ReadKbOrMouse()));
  EXPECT_EQ(got,
            (std::vector<std::string>{"press 0 at 10,5", "release 0 at 10,5", "key 1E61",
                                      "press 0 at 3,4", "drag 1 at 4,4", "drag 1 at 6,7",
                                      "release 0 at 6,7", "press 1 at 80,25", "release 1 at 80,25",
                                      // A cell beyond the screen is taken at its edge.
                                      "press 0 at 80,25", "release 0 at 80,25", "key 1C0D"}));
  const MousePlace at = MouseWhere();
  EXPECT_EQ(at.x, 9);
  EXPECT_EQ(at.y, 9);
  EXPECT_EQ(at.buttons, 0);
}

TEST_F(MouseTest, TheDriverCountsInDotsAndCountsWhatCameWhileNobodyLooked) {
  Boot({}, "+10 Click@2,2 +10 Click@3,3 +10 Press@5,6 Enter Enter");
  const Registers reset = MouseCall(0x0000);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 3);
  Delay(100);  // the clicks come meanwhile
  const Registers presses = MouseCall(0x0005, 0);
  EXPECT_EQ(presses.ax, kMouseLeft);  // down now
  EXPECT_EQ(presses.bx, 3);
  EXPECT_EQ(presses.cx, 4 * 8);
  EXPECT_EQ(presses.dx, 5 * 8);
  const Registers releases = MouseCall(0x0006, 0);
  EXPECT_EQ(releases.bx, 2);
  EXPECT_EQ(releases.cx, 2 * 8);
  EXPECT_EQ(MouseCall(0x0005, 0).bx, 0);  // counted from 0 again
  EXPECT_EQ(MouseCall(0x0005, 1).bx, 0);  // the right button did nothing
  // A button the mouse has not: nothing counted, the buttons down and the pointer's place.
  for (const std::uint16_t call : {std::uint16_t{0x0005}, std::uint16_t{0x0006}}) {
    for (const std::uint16_t button : {std::uint16_t{3}, std::uint16_t{0xFFFF}}) {
      const Registers none = MouseCall(call, button);
      EXPECT_EQ(none.ax, kMouseLeft);
      EXPECT_EQ(none.bx, 0);
      EXPECT_EQ(none.cx, 4 * 8);
      EXPECT_EQ(none.dx, 5 * 8);
    }
  }
  // In a 40-column mode a cell is 16 dots across.
  SetMode(1);
  const Registers where = MouseCall(0x0003);
  EXPECT_EQ(where.bx, kMouseLeft);
  EXPECT_EQ(where.cx, 4 * 16);
  EXPECT_EQ(where.dx, 5 * 8);
  // The program moves the pointer.
  Registers move{};
  move.ax = 0x0004;
  move.cx = 7 * 16;
  move.dx = 3 * 8;
  Intr(0x33, move);
  EXPECT_EQ(MouseWhere().x, 8);
  EXPECT_EQ(MouseWhere().y, 4);
}

TEST_F(MouseTest, AKeyboardReadIsNotAnsweredByTheMouse) {
  Boot({}, "Click@7,8 \"x\"");
  ASSERT_TRUE(MouseReset());
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  EXPECT_EQ(ch, 'x');
  EXPECT_EQ(MouseCall(0x0005, 0).bx, 1);  // the click was counted all the same
}

// A polling program wakes for what the mouse changed; a report the same as the last (the
// terminal tells a move within one cell again) does not wake it.
TEST_F(MouseTest, AReportThatChangesNothingDoesNotWakeAPoll) {
  struct Case {
    const char* script;
    int looks;  // the program's looks at the keyboard before the key
  };
  for (const Case c : {Case{"Move@5,5 Move@5,5 \"x\"", 3}, Case{"Move@5,5 Move@6,6 \"x\"", 4}}) {
    SCOPED_TRACE(c.script);
    Boot({}, c.script);
    ASSERT_TRUE(MouseReset());
    int looks = 0;
    while (!KeyStruck()) ++looks;
    EXPECT_EQ(looks, c.looks);
  }
}

TEST_F(MouseTest, WithoutAMouseTheResetSaysSo) {
  Machine::Boot({});  // no front end: nothing to report a mouse
  EXPECT_FALSE(MouseReset());
  EXPECT_EQ(MouseCall(0x0000).ax, 0);
}

}  // namespace
}  // namespace qx::test
