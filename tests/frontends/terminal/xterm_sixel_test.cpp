// The demo in a real xterm started as a VT340 (sixel graphics), on an X display of the test's
// own (Xvfb): at the graphics scene's key wait a screenshot of the xterm window shows the
// picture of the headless PNG dump of the same wait, scaled to the cells it covers, in the
// 4:3 shape, within the largest sixel image the xterm takes (its maxGraphicSize, which xterm
// tells when asked; a larger image it drops whole), at small and large window sizes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"
#include "frontends/terminal/scaled_reference.h"
#include "frontends/terminal/xterm_run.h"
#include "support/xvfb.h"
#include "support/xwd_reader.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct XtermCase {
  const char* name;
  const char* geometry;  // cells
  unsigned font_size;    // of DejaVu Sans Mono; 0: xterm's own font
  unsigned max_graphic;  // maxGraphicSize, both ways; 0: xterm's default (1000 x 1000)
};

void PrintTo(const XtermCase& c, std::ostream* os) {
  *os << c.name;
}

// The picture is what is not the terminal's white background.
struct Box {
  unsigned x0, y0, x1, y1;
};
Box PictureBox(const XwdPicture& s) {
  Box b{s.width, s.height, 0, 0};
  for (unsigned y = 0; y < s.height; ++y) {
    for (unsigned x = 0; x < s.width; ++x) {
      if (s.At(x, y) == 0xFFFFFF) continue;
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1);
      b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
    }
  }
  return b;
}

class XtermSixel : public testing::TestWithParam<XtermCase> {};

TEST_P(XtermSixel, TheGraphicsSceneIsTheHeadlessPictureOnTheScreen) {
  const XtermCase& c = GetParam();
  for (const char* p : {"Xvfb", "xterm", "xwd", "xdotool"})
    if (!Have(p)) GTEST_SKIP() << p << " is not installed (scripts/packages.extra lists it)";
  const fs::path dir =
      fs::temp_directory_path() / ("qx-xterm-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir / "dumps");
  const DecodedPng png = HeadlessGraphicsScene(dir / "headless");
  ASSERT_GT(png.width, 0u);

  Xvfb xvfb("2600x1600x24");
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const std::string font_size = std::to_string(c.font_size);
  const std::string limit = "XTerm*maxGraphicSize: " + std::to_string(c.max_graphic) + "x" +
                            std::to_string(c.max_graphic);
  std::vector<std::string> args = {
      "xterm", "-ti", "vt340", "-geometry", std::string(c.geometry) + "+0+0", "-bg", "white"};
  if (c.font_size) args.insert(args.end(), {"-fa", "DejaVu Sans Mono", "-fs", font_size});
  if (c.max_graphic) args.insert(args.end(), {"-xrm", limit});
  args.insert(args.end(), {"-e", QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time",
                           "--esc-timeout", "0", "--dump-dir", (dir / "dumps").string()});
  const pid_t xterm = fork();
  if (xterm == 0) {
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp("xterm", argv.data());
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
  CloseXterm(xterm, dir / "dumps");
  const XwdPicture s = ReadXwd(shot);
  ASSERT_GT(s.width, 0u) << "no screenshot";

  const Box b = PictureBox(s);
  ASSERT_LT(b.x0, b.x1) << "nothing but background: the picture was dropped";
  const unsigned w = b.x1 - b.x0, h = b.y1 - b.y0;
  SCOPED_TRACE(testing::Message() << "window " << s.width << " x " << s.height << ", picture " << w
                                  << " x " << h);
  EXPECT_NEAR(double(w) / h, 4.0 / 3, 0.05);
  const unsigned most = c.max_graphic ? c.max_graphic : 1000;
  EXPECT_LE(w, most);
  EXPECT_LE(h, most);
  // As large as the window and the limit allow, to a few cells.
  const double widest =
      std::min({double(s.width), double(most), std::min(s.height, most) * 4.0 / 3});
  EXPECT_GT(w, widest * 0.85) << "the picture fills the room it has";
  // Dot for dot against the headless picture scaled to that size: the colours as the sixel
  // registers' percentages give them back.
  unsigned wrong = 0, looked = 0;
  for (unsigned y = 0; y < h; y += 3) {
    for (unsigned x = 0; x < w; x += 3, ++looked) {
      const std::uint32_t want =
          png.palette[ReferenceDot(png.pixels, png.width, png.height, w, h, x, y)];
      const std::uint32_t got = s.At(b.x0 + x, b.y0 + y);
      for (int shift : {0, 8, 16}) {
        const int a = (want >> shift) & 0xFF, g = (got >> shift) & 0xFF;
        if (std::abs(a - g) > 3) {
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

// The same xterm running tmux, which passes images through to it only where its
// allow-passthrough option lets it: there the picture is on the screen; elsewhere the pane
// shows the mosaic with the scene's text window.
TEST(XtermTmuxSixel, ImagesPassThroughTmuxWhereItAllowsThem) {
  for (const char* p : {"Xvfb", "xterm", "xwd", "xdotool", "tmux"})
    if (!Have(p)) GTEST_SKIP() << p << " is not installed (scripts/packages.extra lists it)";
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allow-passthrough on" : "allow-passthrough off");
    const fs::path dir = fs::temp_directory_path() /
                         ("qx-xterm-tmux-" + std::to_string(getpid()) + (allowed ? "on" : "off"));
    fs::remove_all(dir);
    fs::create_directories(dir / "dumps");
    const DecodedPng png = HeadlessGraphicsScene(dir / "headless");
    ASSERT_GT(png.width, 0u);
    {
      std::ofstream conf(dir / "tmux.conf");
      conf << "set -g allow-passthrough " << (allowed ? "on" : "off") << "\nset -g status off\n";
    }
    const std::string socket = "qx-xt-" + std::to_string(getpid());
    Xvfb xvfb("1024x768x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    // Started a moment after tmux, as from a shell in the pane: tmux has met the xterm by then.
    const std::string demo = "sleep 1; exec " + std::string(QX_DEMO_BINARY) +
                             " --frontend terminal --virtual-time --esc-timeout 0 --dump-dir " +
                             (dir / "dumps").string();
    const pid_t xterm = fork();
    if (xterm == 0) {
      setenv("DISPLAY", xvfb.display().c_str(), 1);
      execlp("xterm", "xterm", "-ti", "vt340", "-geometry", "100x30+0+0", "-bg", "white", "-e",
             "tmux", "-L", socket.c_str(), "-f", (dir / "tmux.conf").c_str(), "new-session",
             demo.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    auto dump = [&](int wait) { return dir / "dumps" / (DumpName(wait) + ".txt"); };
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump(1)); }, 20s)) << "the demo did not start";
    OnDisplay(xvfb.display(), "xdotool search --sync --class xterm windowfocus --sync");
    const std::string id = OnDisplay(xvfb.display(), "xdotool search --class xterm");
    for (int wait = 1; wait < kGraphicsSceneWait; ++wait) {
      OnDisplay(xvfb.display(), "xdotool key Escape");
      ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump(wait + 1)); }, 20s))
          << "no key wait " << wait + 1;
    }
    std::this_thread::sleep_for(500ms);  // xterm draws what it was sent
    const fs::path shot = dir / "xterm.xwd";
    OnDisplay(xvfb.display(), "xwd -silent -nobdrs -id " + id + " -out " + shot.string());
    std::system(("tmux -L " + socket + " kill-server 2>/dev/null").c_str());
    CloseXterm(xterm, dir / "dumps");
    const XwdPicture s = ReadXwd(shot);
    ASSERT_GT(s.width, 0u) << "no screenshot";
    const Box b = PictureBox(s);
    ASSERT_LT(b.x0, b.x1);
    const unsigned w = b.x1 - b.x0, h = b.y1 - b.y0;
    // Dot for dot against the headless picture scaled to the box's size.
    unsigned same = 0, looked = 0;
    for (unsigned y = 0; y < h; y += 3) {
      for (unsigned x = 0; x < w; x += 3, ++looked) {
        const std::uint32_t want =
            png.palette[ReferenceDot(png.pixels, png.width, png.height, w, h, x, y)];
        const std::uint32_t got = s.At(b.x0 + x, b.y0 + y);
        bool near = true;
        for (int shift : {0, 8, 16})
          near &= std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)) <= 3;
        same += near;
      }
    }
    if (allowed) {
      EXPECT_NEAR(double(w) / h, 4.0 / 3, 0.05) << w << " x " << h;
      EXPECT_GE(same, looked * 99 / 100) << same << " of " << looked << " dots as the picture";
    } else {
      EXPECT_LT(same, looked * 9 / 10) << "no image without passthrough";
    }
    fs::remove_all(dir);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, XtermSixel,
    testing::Values(XtermCase{"small", "100x30", 0, 0}, XtermCase{"large", "130x40", 13, 0},
                    XtermCase{"huge", "200x60", 13, 0}, XtermCase{"huge_2000", "200x60", 13, 2000}),
    [](const testing::TestParamInfo<XtermCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qx::test
