// Half blocks, the fallback for terminals that show no images: the picture above a bottom row
// that says it is shown at low resolution and how to see it fully, worded to fit the width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvantix/frontends/terminal/screen_compose.h>
#include <quorvantix/platform/cp437.h>

namespace qx::test {
namespace {

std::string RowText(const TermFrame& f, unsigned row) {
  std::string s;
  for (unsigned c = 0; c < f.cols; ++c) AppendUtf8(s, f.At(c, row).glyph);
  return s;
}

bool RowHasPicture(const TermFrame& f, unsigned row) {
  for (unsigned c = 0; c < f.cols; ++c)
    if (f.At(c, row).bg != kDefaultColor) return true;
  return false;
}

TEST(GraphicsNotice, TheBottomRowSaysHowToSeeTheGraphicsFully) {
  std::vector<std::uint8_t> pixels(std::size_t{320} * 200, 1);
  DisplayView v;
  v.graphics = true;
  v.mode = 4;
  v.width = 320;
  v.height = 200;
  v.colors = 4;
  v.palette[1] = 0x55FFFF;
  v.pixels = pixels;
  struct Case {
    unsigned cols, rows;
    const char* says;
  };
  const Case cases[] = {
      {160, 50, "a terminal with images (kitty, sixel) shows them fully"},
      {100, 30, "--frontend window or a terminal with images shows them fully"},
      {60, 30, "--frontend window"},
      {20, 10, "Low resolution"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
    const TermFrame with = ComposeFrame(v, c.cols, c.rows, true, true);
    const std::string bottom = RowText(with, c.rows - 1);
    EXPECT_NE(bottom.find(c.says), std::string::npos) << bottom;
    EXPECT_FALSE(RowHasPicture(with, c.rows - 1));
    EXPECT_TRUE(RowHasPicture(with, (c.rows - 1) / 2));
    // Without the notice the picture is drawn as before, the same size or larger.
    const TermFrame without = ComposeFrame(v, c.cols, c.rows, true);
    EXPECT_EQ(RowText(without, c.rows - 1).find("resolution"), std::string::npos);
  }
}

}  // namespace
}  // namespace qx::test
