// The demo in a real xterm without UTF-8 (xterm +u8 -ti vt100, LANG=C), on an X display of the
// test's own (Xvfb), with xterm logging what it is sent: no byte over 127 reaches it, and the
// frames come in its line-drawing set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"
#include "frontends/terminal/xterm_run.h"
#include "support/file_text.h"
#include "support/xvfb.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(XtermPlain, WithoutUtf8NoByteOver127AndTheFramesInLineDrawing) {
  for (const char* p : {"Xvfb", "xterm", "xdotool"})
    if (!Have(p)) GTEST_SKIP() << p << " is not installed (scripts/packages.extra lists it)";
  const fs::path dir = fs::temp_directory_path() / ("qx-xterm-plain-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "dumps");
  Xvfb xvfb("1024x768x24");
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const pid_t xterm = fork();
  if (xterm == 0) {
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    execlp("xterm", "xterm", "+u8", "-ti", "vt100", "-geometry", "100x30+0+0", "-l", "-lf",
           (dir / "sent").c_str(), "-e", "env", "LC_ALL=", "LC_CTYPE=", "LANG=C", QX_DEMO_BINARY,
           "--frontend", "terminal", "--virtual-time", "--esc-timeout", "0", "--dump-dir",
           (dir / "dumps").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  auto dump = [&](int wait) { return dir / "dumps" / (DumpName(wait) + ".txt"); };
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump(1)); }, 20s)) << "the demo did not start";
  OnDisplay(xvfb.display(), "xdotool search --sync --class xterm windowfocus --sync");
  // The title, then the feature boxes with their frames.
  for (int wait = 1; wait < 3; ++wait) {
    OnDisplay(xvfb.display(), "xdotool key Escape");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dump(wait + 1)); }, 20s));
  }
  CloseXterm(xterm, dir / "dumps");
  const std::string sent = FileText(dir / "sent");
  ASSERT_NE(sent.find("\x1b[2J"), std::string::npos) << "the screen was drawn";
  for (std::size_t i = 0; i < sent.size(); ++i)
    ASSERT_LT(static_cast<unsigned char>(sent[i]), 0x80) << "byte " << i << " of " << sent.size();
  // xterm's entry enters the line-drawing set with ESC ( 0; the frames' corners and lines.
  const std::size_t on = sent.find("\x1b(0");
  ASSERT_NE(on, std::string::npos);
  const std::string frame = sent.substr(on + 3, sent.find("\x1b(B", on) - on - 3);
  EXPECT_NE(frame.find_first_of("lkmjqx"), std::string::npos) << frame;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
