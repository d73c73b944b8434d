// What the painter's screen shows, run headless: on every backdrop the preview shows a shadow
// cell and a transparent cell as different from the backdrop around them; the status line
// keeps what matters within its 80 columns however long the file name or the words of the
// moment, and shows a UTF-8 name as the name it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "painter/painter_run.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using paint_run::Dump;
using paint_run::Paint;
using paint_run::ScreenAfterKey;

constexpr int kX1 = 21, kY1 = 7;  // a new window's top-left corner
constexpr std::uint8_t kShadowAttr = 0x08;

class PainterBackdropTest : public ::testing::TestWithParam<int> {};

TEST_P(PainterBackdropTest, ThePreviewShowsShadowAndTransparentCells) {
  const int backdrop = GetParam();
  const fs::path dir = paint_run::WorkDir("backdrop" + std::to_string(backdrop));
  // A shadow cell at the window's (1, 0), a transparent one at (2, 0); the backdrop chosen.
  std::string keys = "Right F6 Right F5";
  for (int i = 0; i < backdrop; ++i) keys += " AltB";
  keys += " AltP Esc AltX \"n\"";
  ASSERT_EQ(Paint(dir, keys, dir / "b.win"), 0);
  const Dump shown = ScreenAfterKey(dir, 4 + static_cast<std::size_t>(backdrop) + 1);
  const auto around = shown.At(kX1 - 1, kY1);  // the backdrop beside the window
  ASSERT_NE(around, shown.At(kX1 + 3, kY1));   // and the window's own blank cell
  const auto shadow = shown.At(kX1 + 1, kY1);
  EXPECT_EQ(shadow, (std::pair{around.first, kShadowAttr}));
  EXPECT_NE(shadow.second, around.second);
  // The shadow keeps the backdrop's character, which must show in dark grey on black.
  EXPECT_NE(around.first, U' ');
  EXPECT_EQ(shown.At(kX1 + 2, kY1), around);  // see-through
}

INSTANTIATE_TEST_SUITE_P(Backdrops, PainterBackdropTest, ::testing::Values(0, 1, 2));

struct StatusCase {
  const char* name;
  std::string file;  // in the test's folder
  std::string keys;
  std::size_t wait;  // the screen after this many keys
  std::vector<std::u32string> shown;
};

TEST(PainterStatusTest, TheStatusLineKeepsWhatMattersIn80Columns) {
  const std::string long_name = std::string(70, 'a') + ".win";
  const std::vector<StatusCase> cases = {
      {"a short name and the keys",
       "s.win",
       "\"x\"",
       1,
       {U" s.win* 2,1 ", U" 1F white on blue", U"40x12", U"F1 help  F10 menu "}},
      {"a long name shortened, its end kept, the keys in sight",
       long_name,
       "\"x\"",
       1,
       {U" aaaaaaaaa", U"...aaaa.win* 2,1 ", U"40x12", U"F1 help  F10 menu "}},
      {"a UTF-8 name as itself", "Grüße.win", "\"x\"", 1, {U" Grüße.win* 2,1 "}},
      {"the rectangle mode with its rectangle and size",
       long_name,
       "AltW Right",
       2,
       {U"...aaaa.win* 1,1 ", U"40x12", U"22,7-61,18 arrows move"}},
      {"a failed save with its reason",
       "none/" + long_name,
       "\"x\" F2",
       2,
       {U"...aaaa.win* 2,1 ", U"not saved: No such file or directory"}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = paint_run::WorkDir("status");
    // The script runs out where the screen is looked at.
    paint_run::Paint(dir, c.keys, dir / c.file);
    const Dump d = ScreenAfterKey(dir, c.wait);
    const std::u32string line = d.Text(1, 25, 80);
    for (const std::u32string& part : c.shown) {
      EXPECT_NE(line.find(part), std::u32string::npos)
          << std::string(part.begin(), part.end()) << " not in the status line";
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace qx::test
