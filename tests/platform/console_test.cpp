// The console runtime: its window, attribute, writing with wrap and scroll, and Delay.
#include <gtest/gtest.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

class ConsoleTest : public MachineTest {};

TEST_F(ConsoleTest, WindowAcceptsOnlyRectanglesOnTheScreen) {
  Window(10, 5, 9, 20);
  EXPECT_EQ(WindMin, 0);
  EXPECT_EQ(WindMax, (24 << 8) | 79);
  Window(1, 1, 81, 25);
  EXPECT_EQ(WindMax, (24 << 8) | 79);
  Window(3, 4, 30, 10);
  EXPECT_EQ(WindMin, (3 << 8) | 2);
  EXPECT_EQ(WindMax, (9 << 8) | 29);
  EXPECT_EQ(Cursor(), std::make_pair(3, 4));
  Window(1, 1, 80, 25);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleTest, TextColorAndBackground) {
  TextColor(15);
  TextBackground(4);
  EXPECT_EQ(TextAttr, 0x4F);
  TextColor(16 + 2);  // 16 and up also blink
  EXPECT_EQ(TextAttr, 0xC2);
  TextBackground(9);  // backgrounds are 0-7
  EXPECT_EQ(TextAttr, 0x92);
}

TEST_F(ConsoleTest, StartsWithTheWholeScreenAndTheAttributeUnderTheCursor) {
  EXPECT_EQ(TextAttr, 0x07);
  EXPECT_FALSE(CheckSnow);
  MachineConfig c;
  c.adapter = AdapterKind::kCga;
  Boot(c);
  EXPECT_TRUE(CheckSnow);
}

TEST_F(ConsoleTest, WriteWrapsAndScrollsInsideTheWindow) {
  Window(10, 5, 14, 6);  // five columns, two rows
  TextAttr = 0x1E;
  Write("abcdefghijkl");
  // "abcde" scrolled away; "fghij" moved up to row 5, "kl" on row 6.
  EXPECT_EQ(RowText(5, 10, 14), "fghij");
  EXPECT_EQ(RowText(6, 10, 14), "kl   ");
  EXPECT_EQ(AttrAt(12, 6), 0x1E);
  EXPECT_EQ(AttrAt(15, 5), 0x07);  // outside the window: untouched
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
  WriteLn(-4L);
  EXPECT_EQ(RowText(5, 10, 14), "kl-4 ");
  EXPECT_EQ(RowText(6, 10, 14), "     ");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, WriteBelowTheWindowStaysOnItsRowUntilALineEnds) {
  Window(10, 5, 34, 11);
  TextAttr = 0x1E;
  GotoXY(1, 7);
  Write("frame");
  Registers r{};  // the BIOS cursor can stand outside the window: put it on row 25
  r.set_ah(0x02);
  r.dx = (24 << 8) | 0;
  Intr(0x10, r);
  Write("Numerics Only");
  EXPECT_EQ(RowText(25, 1, 13), "Numerics Only");
  EXPECT_EQ(RowText(11, 10, 14), "frame");  // the window did not scroll
  EXPECT_EQ(Cursor(), std::make_pair(14, 25));
  WriteLn();  // a line end does scroll, onto the window's last row
  EXPECT_EQ(RowText(10, 10, 14), "frame");
  EXPECT_EQ(Cursor(), std::make_pair(10, 11));
}

TEST_F(ConsoleTest, DelayFollowsAbsoluteDeadlines) {
  const Clock& clock = machine().clock();
  const Micros start = clock.Now();
  Delay(0);
  EXPECT_EQ(clock.Now(), start);
  for (int i = 0; i < 100; ++i) {
    Delay(6);
    machine().clock().Charge(500);  // work between the delays does not add up
  }
  EXPECT_EQ(clock.Now(), start + 600'000 + 500);
}

TEST_F(ConsoleTest, SoundAndNoSoundReachTheSpeakerAtClockTime) {
  Sound(1000);
  Delay(10);
  Sound(440);
  Delay(5);
  NoSound();
  Sound(0);  // silence, not a division by zero
  const auto& h = machine().speaker().History();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].at, 0);
  EXPECT_EQ(h[0].hz, 1000);
  EXPECT_EQ(h[1].at, 10'000);
  EXPECT_EQ(h[1].hz, 440);
  EXPECT_EQ(h[2].at, 15'000);
  EXPECT_EQ(h[2].hz, 0);
  EXPECT_EQ(machine().timer().Divisor(), 1193182 / 440);
}

TEST_F(ConsoleTest, ProgrammedTimerGivesItsOwnFrequency) {
  PortOut(0x43, 0xB6);
  PortOut(0x42, 0x00);
  PortOut(0x42, 0x10);  // divisor 4096
  PortOut(0x61, PortIn(0x61) | 3);
  ASSERT_EQ(machine().speaker().History().size(), 1u);
  EXPECT_NEAR(machine().speaker().Current(), 1193182.0 / 4096, 1e-9);
  PortOut(0x61, PortIn(0x61) & 0xFE);  // gate off
  EXPECT_EQ(machine().speaker().Current(), 0);
  // Every port access costs modelled time.
  EXPECT_EQ(machine().clock().Now(), 7 * kPortAccessCost);
}

}  // namespace
}  // namespace qx::test
