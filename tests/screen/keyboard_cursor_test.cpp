// Keys and the cursor through the BIOS data area: the ring buffer, the shift and insert flags,
// the cursor position and shape of the active page.
#include <gtest/gtest.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Runs the key and cursor routines on an emulated machine and checks both what they return and the
// words they leave in the BIOS data area. Most key cases press straight into the current machine's
// keyboard; one boots with a key script to get the shift and insert states. The cursor cases start
// the screen services after the machine's set-up, and again after a further Boot, before they use
// the cursor routines.
class KeysTest : public MachineTest {
 protected:
  static void Press(std::uint8_t scan, std::uint8_t ch) {
    Machine::Current().keyboard().Press({scan, ch, 0});
  }
};

TEST_F(KeysTest, ReadKbReturnsScanAndCharacterOfExtendedKey) {
  Press(72, 0);
  std::uint8_t scan = 0, ch = 0xFF;
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 72);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(BiosWord(bda::kKbdHead), BiosWord(bda::kKbdTail));
}

TEST_F(KeysTest, KeyStruckLooksWithoutTaking) {
  EXPECT_FALSE(KeyStruck());
  Press(0x1E, 'a');
  EXPECT_TRUE(KeyStruck());
  EXPECT_TRUE(KeyStruck());
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 0x1E);
  EXPECT_EQ(ch, 'a');
  EXPECT_FALSE(KeyStruck());
}

TEST_F(KeysTest, KeyStruckIgnoresAKeyWhoseScanAndCharacterAreZero) {
  Press(0, 0);
  EXPECT_FALSE(KeyStruck());
}

TEST_F(KeysTest, ReadKbLeaveKeepsVariablesWhenNoKeyWaits) {
  std::uint8_t scan = 7, ch = 9;
  ReadKbLeave(scan, ch);
  EXPECT_EQ(scan, 7);
  EXPECT_EQ(ch, 9);
  Press(0x1C, 0x0D);
  ReadKbLeave(scan, ch);
  EXPECT_EQ(scan, 0x1C);
  EXPECT_EQ(ch, 0x0D);
  EXPECT_TRUE(KeyStruck());  // still there
}

TEST_F(KeysTest, ClearKbEmptiesTheBufferByCopyingTheTail) {
  Press(0x1E, 'a');
  Press(0x30, 'b');
  // Taken before the call, because the head must end up at this very value while the tail stays
  // where it was.
  const std::uint16_t tail = BiosWord(bda::kKbdTail);
  ClearKb();
  EXPECT_EQ(BiosWord(bda::kKbdHead), tail);
  EXPECT_FALSE(KeyStruck());
}

TEST_F(KeysTest, FullBufferDropsTheKeyAndWrapsAround) {
  // Sixteen words hold fifteen keys: one slot stays free to tell full from empty.
  for (int i = 0; i < 20; ++i) Press(0x02, static_cast<std::uint8_t>('a' + i));
  std::string read;
  // Presses 0 to 14 ('a' to 'o') fill the fifteen places; the five after them ('p' to 't') are
  // lost, and the older keys stay.
  while (KeyStruck()) {
    std::uint8_t scan, ch;
    ReadKb(scan, ch);
    read += static_cast<char>(ch);
  }
  EXPECT_EQ(read, "abcdefghijklmno");
  Press(0x02, 'z');  // after wrapping past the end of the buffer
  std::uint8_t scan, ch;
  ReadKb(scan, ch);
  EXPECT_EQ(ch, 'z');
}

TEST_F(KeysTest, InsToggleTheInsertFlagAndShiftShowsWhileItsKeyIsRead) {
  // The shift bit belongs to the one shifted key: set once ShiftUp is read, gone once Up is read.
  // The insert bit is a toggle, so it is still on after the third read.
  Boot({}, "Ins ShiftUp Up");
  std::uint8_t scan, ch;
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 0x52);
  EXPECT_TRUE(BiosByte(bda::kKbdFlags) & bda::kInsert);
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 0x48);
  EXPECT_TRUE(BiosByte(bda::kKbdFlags) & bda::kLeftShift);
  ReadKb(scan, ch);
  EXPECT_FALSE(BiosByte(bda::kKbdFlags) & bda::kLeftShift);
  EXPECT_TRUE(BiosByte(bda::kKbdFlags) & bda::kInsert);
}

class CursorTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    InitScreenServices();
  }
};

TEST_F(CursorTest, MoveCursorIsRelativeToTheConsoleWindow) {
  Window(11, 6, 40, 20);
  MoveCursor(1, 1);
  std::int16_t x, y;
  FindCursorF(x, y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 6);
  MoveCursor(0, 0);
  EXPECT_EQ(Cursor(), std::make_pair(11, 6));
  // Columns 11 to 40 and rows 6 to 20 make a window of 30 by 15 cells. So (5, 3) lands on column
  // 11 + 5 - 1 = 15 and row 6 + 3 - 1 = 8, and column 31 and row 16 are the first ones outside.
  MoveCursor(5, 3);
  EXPECT_EQ(Cursor(), std::make_pair(15, 8));
  MoveCursor(31, 3);  // one beyond the window's width: ignored
  EXPECT_EQ(Cursor(), std::make_pair(15, 8));
  MoveCursor(2, 16);  // one below the window
  EXPECT_EQ(Cursor(), std::make_pair(15, 8));
}

TEST_F(CursorTest, MoveCursorFIsAbsoluteAndUnchecked) {
  Window(11, 6, 40, 20);
  MoveCursorF(1, 24);
  EXPECT_EQ(Cursor(), std::make_pair(1, 24));
  MoveCursorF(0, 0);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  MoveCursorF(90, 30);
  // The word holds the row in its high byte and the column in its low byte, both from 0, so column
  // 90 and row 30 are stored as 89 and 29.
  EXPECT_EQ(BiosWord(bda::kCursorPos), (29 << 8) | 89);
}

TEST_F(CursorTest, CursorRoutinesActOnTheActivePage) {
  Registers r{};
  r.ax = 0x0501;  // page 1
  Intr(0x10, r);
  MoveCursorF(3, 4);
  // The data area keeps one cursor word for each page, so page 1's lies two bytes after page 0's,
  // which must stay unchanged.
  EXPECT_EQ(BiosWord(bda::kCursorPos + 2), (3 << 8) | 2);
  EXPECT_EQ(BiosWord(bda::kCursorPos), 0);
  std::int16_t x, y;
  FindCursorF(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST_F(CursorTest, ShapesForHiddenStartupAndNormalCursor) {
  // The shape word has the first scan line in its high byte and the last in its low byte; bit 5 of
  // the high byte hides the cursor.
  CursorOff();
  EXPECT_EQ(BiosWord(bda::kCursorShape), 0x2000);
  CursorOn();
  EXPECT_EQ(BiosWord(bda::kCursorShape), 0x0607);
  struct Normal {
    AdapterKind adapter;
    int rows;
    std::uint16_t shape;
  };
  for (const Normal n :
       {Normal{AdapterKind::kVga, 25, 0x0607}, Normal{AdapterKind::kMda, 25, 0x0B0C},
        Normal{AdapterKind::kEgaMono, 43, 0x0507}, Normal{AdapterKind::kVga, 50, 0x0507}}) {
    MachineConfig c;
    c.adapter = n.adapter;
    c.rows = n.rows;
    // The normal shape depends on the adapter and the number of rows, so each case needs its own
    // machine, with the screen services started again on it.
    Boot(c);
    InitScreenServices();
    NormalCursor();
    EXPECT_EQ(BiosWord(bda::kCursorShape), n.shape) << Traits(n.adapter).name << " " << n.rows;
  }
}

TEST_F(CursorTest, StartupShapeOfAMonochromeScreen) {
  MachineConfig c;
  c.adapter = AdapterKind::kMda;
  Boot(c);
  InitScreenServices();
  EXPECT_EQ(StartupCursorStart, 11);
  EXPECT_EQ(StartupCursorEnd, 12);
  CursorOff();
  CursorOn();
  EXPECT_EQ(BiosWord(bda::kCursorShape), 0x0B0C);
}

}  // namespace
}  // namespace qx::test
