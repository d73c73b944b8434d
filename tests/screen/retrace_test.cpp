// Snow avoidance at the cursor: on a CGA every cell written waits for a retrace on the colour
// status port, GetAtt waits on the port of the page it reads, and a status port that never
// toggles does not hang the program.
#include <gtest/gtest.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/fast_write.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

class RetraceTest : public ScreenTest {};

// On a fresh CGA each wait takes four status reads (a scan line of the card's beam model is
// four reads, the last in retrace) while the beam stays in the visible lines.
TEST_F(RetraceTest, CgaWritersWaitOncePerCellAndTheWaitsEnd) {
  BootScreen(Adapter(AdapterKind::kCga));
  ASSERT_TRUE(CheckSnow);
  const Micros start = machine().clock().Now();
  PlaceCursor(0, 0);
  FastWrite("abc", 15, 1, 1);
  EXPECT_EQ(StatusReads(), 12u);
  EXPECT_EQ(RowText(1, 1, 3), "abc");
  EXPECT_EQ(AttrAt(3, 1), 0x1F);
  FastString("de", 1);
  EXPECT_EQ(StatusReads(), 20u);
  FastAtt(5, 2, 0);
  EXPECT_EQ(StatusReads(), 40u);
  std::int16_t fg = 0, bg = 0;
  GetAtt(fg, bg);
  EXPECT_EQ(StatusReads(), 44u);
  EXPECT_EQ(fg, 2);
  // Every status read is a port access the clock is charged for.
  EXPECT_GE(machine().clock().Now() - start, 44 * kPortAccessCost);
}

TEST_F(RetraceTest, ALongCgaWriteCrossesTheVerticalRetraceAndEnds) {
  BootScreen(Adapter(AdapterKind::kCga));
  PlaceCursor(0, 0);
  const std::string text(255, '#');
  for (int i = 0; i < 4; ++i) FastWrite(text, 7, 0, 1);  // 1020 waits, several frames
  EXPECT_GT(StatusReads(), 4u * 1020);
  EXPECT_EQ(CharAt(1, 13), '#');
  EXPECT_EQ(Cursor(), std::make_pair(1 + 1020 % 80, 1 + 1020 / 80));
}

TEST_F(RetraceTest, GetAttWaitsOnTheMonochromeStatusPortForB000) {
  BootScreen(Adapter(AdapterKind::kMda));
  CheckSnow = true;
  Mem().Write8(0xB0001, 0x70);
  std::int16_t fg = -1, bg = -1;
  GetAtt(fg, bg);
  EXPECT_EQ(StatusReads(), 4u);  // the MDA's own port 3BAh toggles
  EXPECT_EQ(fg, 0);
  EXPECT_EQ(bg, 7);
}

TEST_F(RetraceTest, AStatusPortThatNeverTogglesDoesNotHang) {
  // An MDA has no colour status port: 3DAh reads FFh, so bit 0 never drops.
  BootScreen(Adapter(AdapterKind::kMda));
  CheckSnow = true;
  PlaceCursor(0, 0);
  FastWrite("ok", 7, 0, 1);
  EXPECT_EQ(Mem().Read8(0xB0000), 'o');
  EXPECT_EQ(Mem().Read8(0xB0002), 'k');
  EXPECT_EQ(StatusReads(), 0u);
}

}  // namespace
}  // namespace qx::test
