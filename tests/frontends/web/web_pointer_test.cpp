// The page's pointer as the mouse driver counts it: the text cell under it on the picture, the
// buttons down, nothing while the program does not use the mouse, and a busy program's moves
// folded so that its presses and releases are all kept.
#include <quorvantix/frontends/web/web_pointer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qx {
namespace {

TEST(WebPointer, GivesTheCellUnderThePointer) {
  WebPointer p;
  p.See(80, 25, true);
  // A picture of 720 x 400: cells of 9 x 16.
  p.Report(0, 0, 720, 400, kMouseLeft);
  p.Report(9 * 30 + 4.5, 16 * 9 + 8, 720, 400, kMouseLeft);
  p.Report(719.9, 399.9, 720, 400, 0);
  p.Report(-50, 1000, 720, 400, kMouseRight);  // a drag beyond the picture: its edge
  const std::vector<MouseReport> want = {
      {0, 0, kMouseLeft}, {30, 9, kMouseLeft}, {79, 24, 0}, {0, 24, kMouseRight}};
  EXPECT_EQ(p.Take(), want);
  EXPECT_FALSE(p.Pending());
}

TEST(WebPointer, FollowsTheScreensSizeAndKeepsOnlyChanges) {
  WebPointer p;
  p.See(40, 50, true);
  p.Report(100, 100, 200, 200, 0);
  p.Report(101, 100.5, 200, 200, 0);                // the same cell: nothing new
  p.Report(100, 100, 200, 200, kMouseLeft | 0x08);  // a fourth button is none the PC has
  const std::vector<MouseReport> want = {{20, 25, 0}, {20, 25, kMouseLeft}};
  EXPECT_EQ(p.Take(), want);
}

TEST(WebPointer, ReportsNothingWhileTheProgramDoesNotUseTheMouse) {
  WebPointer p;
  p.See(80, 25, false);
  EXPECT_FALSE(p.Report(10, 10, 720, 400, kMouseLeft));
  EXPECT_FALSE(p.Pending());
  p.See(80, 25, true);
  p.Report(10, 10, 720, 400, kMouseLeft);
  p.See(80, 25, false);  // a program that gave the mouse up is given nothing it did before
  EXPECT_FALSE(p.Pending());
}

TEST(WebPointer, ToleratesAnEmptyPictureAndBadNumbers) {
  WebPointer p;
  p.See(80, 25, true);
  p.Report(5, 5, 0, 0, kMouseLeft);
  p.Report(NAN, INFINITY, 720, 400, 0);
  const std::vector<MouseReport> want = {{0, 0, kMouseLeft}, {0, 0, 0}};
  EXPECT_EQ(p.Take(), want);
}

TEST(WebPointer, KeepsEveryPressOfABusyProgram) {
  WebPointer p;
  p.See(80, 25, true);
  for (std::size_t i = 0; i < 3 * WebPointer::kMostKept; ++i) {
    p.Report(static_cast<double>(i % 720), 0, 720, 400, 0);  // moves
  }
  p.Report(0, 0, 720, 400, kMouseLeft);
  p.Report(9, 0, 720, 400, kMouseLeft);
  p.Report(9, 0, 720, 400, 0);
  const std::vector<MouseReport> got = p.Take();
  ASSERT_LE(got.size(), WebPointer::kMostKept + 3);
  EXPECT_EQ(got[got.size() - 3], (MouseReport{0, 0, kMouseLeft}));
  EXPECT_EQ(got[got.size() - 2], (MouseReport{1, 0, kMouseLeft}));
  EXPECT_EQ(got.back(), (MouseReport{1, 0, 0}));
}

}  // namespace
}  // namespace qx
