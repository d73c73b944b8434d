// MakeAttr and SplitAttr: colour pairs to attribute bytes and back.
#include <gtest/gtest.h>

#include <quorvantix/screen/attributes.h>

namespace qx::test {
namespace {

TEST(AttributesTest, MakeAttrPutsBackgroundHighAndCutsToAByte) {
  struct Case {
    std::int16_t fg, bg;
    std::uint8_t attr;
  };
  for (const Case c : {Case{14, 1, 0x1E}, Case{15, 9, 0x9F}, Case{16, 0, 0x00}, Case{8, 0, 0x08},
                       Case{7, 16, 0x07}, Case{31, 4, 0x4F}}) {
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.attr) << c.fg << "/" << c.bg;
    std::uint8_t var = 0xAA;
    MakeAttr(c.fg, c.bg, var);
    EXPECT_EQ(var, c.attr) << c.fg << "/" << c.bg;
  }
}

TEST(AttributesTest, SplitAttrGivesForegroundAndBackgroundNibbles) {
  std::int16_t fg = -1, bg = -1;
  SplitAttr(fg, bg, 0x9F);
  EXPECT_EQ(fg, 15);
  EXPECT_EQ(bg, 9);
  SplitAttr(fg, bg, 0x07);
  EXPECT_EQ(fg, 7);
  EXPECT_EQ(bg, 0);
  // Bg is stored first, so one variable passed for both ends up holding Fg.
  std::int16_t both = 0;
  SplitAttr(both, both, 0x4E);
  EXPECT_EQ(both, 14);
}

}  // namespace
}  // namespace qx::test
