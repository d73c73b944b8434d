// Half blocks, the fallback for terminals that show no images: the picture above a bottom row
// that says it is shown at low resolution and how to see it fully, worded to fit the width.
// Images asked for on a terminal that never said it shows them: the bottom row says so while
// the picture is up, and a warning stays on the normal screen after the run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"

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
    const TermFrame with = ComposeFrame(v, c.cols, c.rows, true, {.notice = LowResolutionNotice()});
    const std::string bottom = RowText(with, c.rows - 1);
    EXPECT_NE(bottom.find(c.says), std::string::npos) << bottom;
    EXPECT_FALSE(RowHasPicture(with, c.rows - 1));
    EXPECT_TRUE(RowHasPicture(with, (c.rows - 1) / 2));
    // Without the notice the picture is drawn as before, the same size or larger.
    const TermFrame without = ComposeFrame(v, c.cols, c.rows, true);
    EXPECT_EQ(RowText(without, c.rows - 1).find("resolution"), std::string::npos);
  }
}

TEST(GraphicsNotice, ImagesAskedForThatTheTerminalNeverOfferedAreOwned) {
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  for (const char* protocol : {"sixel", "kitty"}) {
    SCOPED_TRACE(protocol);
    const fs::path dir =
        fs::temp_directory_path() / ("qx-unoffered-" + std::to_string(getpid()) + protocol);
    fs::remove_all(dir);
    PtyOptions options;
    options.answers = {{"\x1b[c", "\x1b[?62;22c"}};  // no sixel, no kitty answer
    PtyProgram run({QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time", "--esc-timeout",
                    "0", "--graphics", protocol, "--dump-dir", dir.string()},
                   options);
    ASSERT_TRUE(run.Started());
    const std::string says = std::string("this terminal never said it shows ") + protocol;
    for (int wait = 1; wait <= kGraphicsSceneWait; ++wait) {
      const fs::path dump = dir / (DumpName(wait) + ".txt");
      ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump); }, 20s)) << "no key wait " << wait;
      if (wait == kGraphicsSceneWait - 1) {
        EXPECT_EQ(run.SettledOutput().find(says), std::string::npos) << "not in text modes";
      }
      if (wait < kGraphicsSceneWait) run.Type("\x1b");
    }
    EXPECT_NE(run.SettledOutput().find(says), std::string::npos) << "the bottom row says it";
    // Through the rest of the demo to its own end, with the keys its scenes take.
    std::optional<int> exit;
    int wait = kGraphicsSceneWait;
    for (const char* key : {"\x1b", "\x1b", "\x1b", "\x1b", "\x1b", "\x1b", "\x1b[F", "\r", "\x1b",
                            "\x1b", "\x1b", "\x1b", "\x1b"}) {
      if (exit) break;
      run.Type(key);
      const fs::path next = dir / (DumpName(++wait) + ".txt");
      WaitUntil([&] { return fs::exists(next) || (exit = run.WaitExit(0ms)).has_value(); }, 20s);
    }
    if (!exit) exit = run.WaitExit(20s);
    EXPECT_EQ(exit, 0);
    const std::string out = run.SettledOutput();
    const std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_NE(out.find("warning: --graphics " + std::string(protocol), left), std::string::npos)
        << "told after the alternate screen is left";
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace qx::test
