// The demo in a real xterm started as a VT340 (sixel graphics), on an X display of the test's
// own (Xvfb): at the graphics scene's key wait a screenshot of the xterm window shows the
// picture of the headless PNG dump of the same wait, scaled to the cells it covers, in the
// 4:3 shape.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <quorvantix/frontends/terminal/sixel_encoder.h>
#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"
#include "support/xvfb.h"
#include "support/xwd_reader.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` with DISPLAY set; its first line of output.
std::string OnDisplay(const std::string& display, const std::string& command) {
  const std::string cmd = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    if (fgets(buf, sizeof buf, p)) out = buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(XtermSixel, TheGraphicsSceneIsTheHeadlessPictureOnTheScreen) {
  for (const char* p : {"Xvfb", "xterm", "xwd", "xdotool"})
    if (!Have(p)) GTEST_SKIP() << p << " is not installed (scripts/packages.extra lists it)";
  const fs::path dir = fs::temp_directory_path() / ("qx-xterm-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "dumps");
  const DecodedPng png = HeadlessGraphicsScene(dir / "headless");
  ASSERT_GT(png.width, 0u);

  Xvfb xvfb("1024x768x24");
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const pid_t xterm = fork();
  if (xterm == 0) {
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    execlp("xterm", "xterm", "-ti", "vt340", "-geometry", "100x30+0+0", "-bg", "white", "-e",
           QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time", "--esc-timeout", "0",
           "--dump-dir", (dir / "dumps").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  auto dump = [&](int wait) { return dir / "dumps" / (DumpName(wait) + ".txt"); };
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump(1)); }, 20s)) << "the demo did not start";
  // Keys go to the window with the focus (xterm ignores keys sent to it from outside).
  OnDisplay(xvfb.display(), "xdotool search --sync --class xterm windowfocus --sync");
  const std::string id = OnDisplay(xvfb.display(), "xdotool search --class xterm");
  ASSERT_FALSE(id.empty());
  for (int wait = 1; wait < kGraphicsSceneWait; ++wait) {
    OnDisplay(xvfb.display(), "xdotool key Escape");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump(wait + 1)); }, 20s))
        << "no key wait " << wait + 1;
  }
  std::this_thread::sleep_for(500ms);  // xterm draws what it was sent
  const fs::path shot = dir / "xterm.xwd";
  OnDisplay(xvfb.display(), "xwd -silent -nobdrs -id " + id + " -out " + shot.string());
  kill(xterm, SIGTERM);
  waitpid(xterm, nullptr, 0);
  const XwdPicture s = ReadXwd(shot);
  ASSERT_GT(s.width, 0u) << "no screenshot";

  // The picture is what is not the terminal's white background.
  unsigned x0 = s.width, y0 = s.height, x1 = 0, y1 = 0;
  for (unsigned y = 0; y < s.height; ++y) {
    for (unsigned x = 0; x < s.width; ++x) {
      if (s.At(x, y) == 0xFFFFFF) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    }
  }
  ASSERT_LT(x0, x1) << "nothing but background";
  const unsigned w = x1 - x0, h = y1 - y0;
  EXPECT_NEAR(double(w) / h, 4.0 / 3, 0.05) << w << " x " << h;
  EXPECT_GT(w, s.width / 2) << "the picture fills the terminal: " << w << " of " << s.width;
  // Dot for dot against the headless picture scaled to that size: the colours as the sixel
  // registers' percentages give them back.
  unsigned wrong = 0, looked = 0;
  for (unsigned y = 0; y < h; y += 3) {
    for (unsigned x = 0; x < w; x += 3, ++looked) {
      const std::uint32_t want = png.palette[png.pixels[ScaledSource(y, h, png.height) * png.width +
                                                        ScaledSource(x, w, png.width)]];
      const std::uint32_t got = s.At(x0 + x, y0 + y);
      for (int shift : {0, 8, 16}) {
        const int a = (want >> shift) & 0xFF, b = (got >> shift) & 0xFF;
        if (std::abs(a - b) > 3) {
          if (wrong++ < 5)
            ADD_FAILURE() << "dot " << x << "," << y << ": " << std::hex << got << " not " << want;
          break;
        }
      }
    }
  }
  EXPECT_LE(wrong, looked / 1000) << wrong << " of " << looked << " dots differ";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
