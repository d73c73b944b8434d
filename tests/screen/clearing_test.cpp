// Clearing the screen, NewLine, and SnapShot saving and restoring the whole screen with the
// display blanked and the cursor shape kept.
#include <gtest/gtest.h>

#include <vector>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/cursor.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

constexpr std::size_t kScreenBytes = std::size_t{80} * 25 * 2;  // one 80 x 25 page

class ClearingTest : public ScreenTest {
 protected:
  // Every cell different: characters and attributes from the cell's position.
  static void FillPattern(int rows = 25) {
    for (int i = 0; i < 80 * rows; ++i) {
      // Both values are cut to a byte, so the pattern repeats after 256 cells. That is no whole
      // number of rows, so a shift by one row still shows: the character there differs by 560 mod
      // 256 = 48.
      Mem().Write8(0xB8000 + 2 * i, static_cast<std::uint8_t>(i * 7));
      Mem().Write8(0xB8000 + 2 * i + 1, static_cast<std::uint8_t>(i * 13 + 1));
    }
  }
  static std::vector<std::uint8_t> Screen(int rows = 25) {
    const std::uint8_t* p = Mem().Host(0xB8000);
    // The two pointers pick the vector's range constructor, so this is a copy that later writes to
    // the screen don't change.
    return {p, p + std::ptrdiff_t{80} * rows * 2};
  }
  static bool Blank(std::uint8_t attr, int rows = 25) {
    for (int i = 0; i < 80 * rows; ++i) {
      if (Mem().Read8(0xB8000 + 2 * i) != ' ' || Mem().Read8(0xB8000 + 2 * i + 1) != attr) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(ClearingTest, ClearScnBlanksEverythingAndKeepsTheWindow) {
  FillPattern();
  Window(5, 5, 20, 10);
  // The cursor is first moved off the window's corner, so that finding it at 5, 5 afterwards shows
  // that ClearScn put it there.
  MoveCursorF(12, 7);
  TextAttr = 0x1E;
  ClearScn();
  EXPECT_TRUE(Blank(0x1E));
  // Row in the high byte and column in the low one, both from 0: columns 5 to 20 and rows 5 to 10
  // give 0404h and 0913h.
  EXPECT_EQ(WindMin, (4 << 8) | 4);
  EXPECT_EQ(WindMax, (9 << 8) | 19);
  EXPECT_EQ(Cursor(), std::make_pair(5, 5));  // the window's corner, where Window puts it
  Window(1, 1, 80, 25);
  MoveCursorF(12, 7);
  ClearScnHome();
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(ClearingTest, ClearScnCoversAllRowsOfA50RowScreen) {
  MachineConfig c;
  c.rows = 50;
  BootScreen(c);
  // Without 50 rows the pattern and the check below would cover the wrong area, so the test stops
  // here.
  ASSERT_EQ(ScreenRows, 50);
  FillPattern(50);
  TextAttr = 0x07;
  ClearScn();
  EXPECT_TRUE(Blank(0x07, 50));
}

TEST_F(ClearingTest, NewLineGoesToTheNextLineOfTheWindowAndScrollsAtItsBottom) {
  // A window of only two rows: the first NewLine has a row to go to, the second must scroll.
  Window(10, 5, 14, 6);
  MoveCursorF(12, 5);
  NewLine();
  EXPECT_EQ(Cursor(), std::make_pair(10, 6));
  PutCells(10, 6, "abc", 0x07);
  MoveCursorF(13, 6);
  NewLine();
  EXPECT_EQ(Cursor(), std::make_pair(10, 6));
  EXPECT_EQ(RowText(5, 10, 12), "abc");  // the window scrolled up
}

TEST_F(ClearingTest, SnapShotSaveAndClearThenRestoreBringsBackScreenAndCursorShape) {
  FillPattern();
  const std::vector<std::uint8_t> before = Screen();
  SetCursor(3, 9);
  MoveCursorF(10, 10);
  TextAttr = 0x07;
  std::vector<std::uint8_t> buffer(kScreenBytes);
  SnapShot(kSnapSaveAndClear, buffer.data());
  EXPECT_EQ(buffer, before);
  EXPECT_TRUE(Blank(0x07));
  EXPECT_EQ(BiosWord(bda::kCursorShape), 0x0309);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));  // where ClearScn leaves it
  EXPECT_TRUE(ViewDisplay(machine()).video_enabled);

  // Spoils the cleared screen and moves the cursor. The restore must bring back every cell, but
  // leave the cursor at 20, 5, as its position is not part of the snapshot.
  PutCells(1, 1, "changed", 0x4F);
  MoveCursorF(20, 5);
  SnapShot(kSnapRestore, buffer.data());
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(BiosWord(bda::kCursorShape), 0x0309);
  EXPECT_EQ(Cursor(), std::make_pair(20, 5));
  EXPECT_TRUE(ViewDisplay(machine()).video_enabled);
}

TEST_F(ClearingTest, SnapShotSaveLeavesTheScreenAndOtherModesCopyNothing) {
  FillPattern();
  const std::vector<std::uint8_t> before = Screen();
  // The EEh filling shows whether SnapShot wrote to the buffer; for modes outside the three known
  // ones it must survive whole.
  std::vector<std::uint8_t> buffer(kScreenBytes, 0xEE);
  SnapShot(kSnapSave, buffer.data());
  EXPECT_EQ(buffer, before);
  EXPECT_EQ(Screen(), before);
  std::vector<std::uint8_t> untouched(kScreenBytes, 0xEE);
  for (std::int16_t mode : std::initializer_list<std::int16_t>{0, 4, -1}) {
    SnapShot(mode, untouched.data());
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(kScreenBytes, 0xEE)) << mode;
    EXPECT_EQ(Screen(), before) << mode;
  }
  SnapShot(kSnapSaveAndClear, nullptr);  // nothing saved, so nothing may be cleared
  EXPECT_EQ(Screen(), before);
}

TEST_F(ClearingTest, SnapShotIntoAHeapBlockOnACga) {
  BootScreen(Adapter(AdapterKind::kCga));
  FillPattern();
  const std::vector<std::uint8_t> before = Screen();
  // One page of 80 x 25 cells at two bytes each, 4000 bytes, taken from the machine's own heap
  // instead of host memory.
  void* block = machine().heap().Allocate(80 * 25 * 2);
  ASSERT_NE(block, nullptr);
  SnapShot(kSnapSaveAndClear, block);
  SnapShot(kSnapRestore, block);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(StatusReads(), 0u);  // blanked: no retrace waits
}

}  // namespace
}  // namespace qx::test
