// The current colours with the console's TextAttr, and the string helpers for menu items.
#include <gtest/gtest.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/strings.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

class ColorsTest : public ScreenTest {};

TEST_F(ColorsTest, SetColorsAndReverseKeepTextAttrInStep) {
  SetColorsN(14, 1);
  EXPECT_EQ(TextFg, 14);
  EXPECT_EQ(TextBg, 1);
  EXPECT_EQ(TextAttr, 0x1E);
  ReverseOn();
  EXPECT_EQ(TextFg, 1);
  EXPECT_EQ(TextBg, 14);
  EXPECT_EQ(TextAttr, 0xE1);
  ReverseOff();
  EXPECT_EQ(TextFg, 14);
  EXPECT_EQ(TextBg, 1);
  EXPECT_EQ(TextAttr, 0x1E);
  // Console writes then look like the toolkit's.
  Write("x");
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
}

TEST(StringsTest, RepeatCharAndLeftJustify) {
  EXPECT_EQ(RepeatChar(0, 'x'), "");
  EXPECT_EQ(RepeatChar(3, '\xC4'), "\xC4\xC4\xC4");
  EXPECT_EQ(RepeatChar(255, ' ').size(), 255u);
  EXPECT_EQ(LeftJustify(5, "abcdefg"), "abcde");
  EXPECT_EQ(LeftJustify(5, "ab"), "ab   ");
  EXPECT_EQ(LeftJustify(5, "abcde"), "abcde");
  EXPECT_EQ(LeftJustify(0, "abc"), "");
  EXPECT_EQ(LeftJustify(3, ""), "   ");
}

}  // namespace
}  // namespace qx::test
