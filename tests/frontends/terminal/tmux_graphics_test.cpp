// The graphics scene in a tmux pane, which shows no images here: the picture is a mosaic of
// block characters and the scene's text window is drawn over it as text, every line of it
// readable in the pane, its frame whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"
#include "support/tmux.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(TmuxGraphics, TheGraphicsScenesTextWindowIsReadableInThePane) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmux is not installed (scripts/packages.extra lists it)";
  const fs::path dir = fs::temp_directory_path() / ("qx-tmux-gfx-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  TmuxServer pane("gfx",
                  std::string(QX_DEMO_BINARY) +
                      " --frontend terminal --virtual-time --esc-timeout 0 --dump-dir " +
                      ShellQuote(dir.string()),
                  100, 30);
  for (int wait = 1; wait <= kGraphicsSceneWait; ++wait) {
    const fs::path dump = dir / (DumpName(wait) + ".txt");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump); }, 20s)) << "no key wait " << wait;
    if (wait < kGraphicsSceneWait) pane.Tmux("send-keys -t 0 Escape");
  }
  const std::vector<std::string> lines = {
      "TEXT WINDOWS ON A GRAPHICS SCREEN",
      "GraphShowWindow draws any text window on a CGA, EGA or",
      "VGA graphics screen, with the same seven display effects",
      "The characters come from the video BIOS.",
      "Press Any Key To Continue",
  };
  std::string shown;
  const bool all = WaitUntil(
      [&] {
        shown = pane.Tmux("capture-pane -p -t 0");
        for (const std::string& l : lines)
          if (shown.find(l) == std::string::npos) return false;
        return true;
      },
      5s);
  EXPECT_TRUE(all) << shown;
  // The frame's corners, and the mosaic of the picture around the window.
  for (const char* corner : {"\u2554", "\u2557", "\u255A", "\u255D"})
    EXPECT_NE(shown.find(corner), std::string::npos) << corner;
  EXPECT_NE(shown.find('\xe2'), std::string::npos);
  bool mosaic = false;
  for (const char* q : {"\u2596", "\u2597", "\u2598", "\u259D", "\u2580", "\u2584", "\u258C"})
    mosaic |= shown.find(q) != std::string::npos;
  EXPECT_TRUE(mosaic) << "the picture is drawn in block characters";
  EXPECT_NE(shown.find("low resolution"), std::string::npos) << "the bottom row says why";
  // The demo may still be writing the wait's picture, or its last dumps as the pane ends.
  pane.Tmux("kill-server");
  std::error_code ignored;
  WaitUntil([&] { return fs::remove_all(dir, ignored) != static_cast<std::uintmax_t>(-1); }, 5s);
}

}  // namespace
}  // namespace qx::test
