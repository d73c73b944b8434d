// The window front end on a real X display (Xvfb): a program draws a known screen, the window's
// own picture is read back and every dot is checked against the PC font and palette; keys
// typed on the X keyboard (xdotool) reach the BIOS buffer as a PC keyboard would put them;
// SIGTERM and SIGINT end the run with 128 + the signal; a whole run ends with exit code 0.
#ifdef QX_HAVE_SDL2

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <quorvantix/frontends/sdl/window_frontend.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/pc_fonts.h>
#include <quorvantix/platform/pc_palette.h>
#include <quorvantix/platform/runtime.h>
#include "support/file_text.h"
#include "support/xvfb.h"

namespace qx {
namespace {

using namespace std::chrono_literals;

using test::HaveXvfb;
using test::Xvfb;

// The known screen: every character code in turn, in attributes that go through all
// foregrounds and backgrounds (no blink, so that the picture does not depend on the moment).
std::uint8_t CellChar(unsigned i) {
  return static_cast<std::uint8_t>(i);
}
std::uint8_t CellAttr(unsigned i) {
  return static_cast<std::uint8_t>((i * 7 + i / 80) & 0x7F);
}

int report_fd = -1;

void Report(const std::string& line) {
  const std::string s = line + "\n";
  if (write(report_fd, s.data(), s.size()) < 0) _exit(20);
}

// The program of the window process: draws the known screen and reports every key it reads
// with the keyboard flags, until the run is ended from outside.
[[noreturn]] void WindowProgram(const std::string& display, const std::string& shot, int fd) {
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  report_fd = fd;
  WindowOptions options;
  options.screenshot = shot;
  std::string error;
  auto window = WindowFrontend::Open(options, error);
  if (!window) {
    Report("error " + error);
    _exit(10);
  }
  Machine::Boot(MachineConfig{}, std::move(window));
  const int code = RunProgram([] {
    ExitProc = [] { Report("exit procedure"); };
    Registers r{};
    r.set_ah(0x01);
    r.cx = 0x2000;  // no cursor
    Intr(0x10, r);
    for (unsigned i = 0; i < 80 * 25; ++i) {
      Mem().Write8(0xB8000 + 2 * i, CellChar(i));
      Mem().Write8(0xB8000 + 2 * i + 1, CellAttr(i));
    }
    Report("drawn");
    while (true) {
      Registers k{};
      Intr(0x16, k);  // AH=0: read a key
      char line[40];
      std::snprintf(line, sizeof line, "key %04X %02X", k.ax, BiosByte(bda::kKbdFlags));
      Report(line);
    }
  });
  Report("exit code " + std::to_string(code));
  _exit(code);
}

class WindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/packages.extra lists it)";
    ASSERT_FALSE(xvfb_.display().empty())
        << "Xvfb did not start (the package xvfb is in scripts/packages.extra)";
    shot_ =
        std::filesystem::temp_directory_path() / ("qx-window-" + std::to_string(getpid()) + ".bmp");
    std::filesystem::remove(shot_);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    child_ = fork();
    if (child_ == 0) {
      close(fds[0]);
      WindowProgram(xvfb_.display(), shot_.string(), fds[1]);
    }
    close(fds[1]);
    from_child_ = fds[0];
  }
  void TearDown() override {
    if (child_ > 0 && waitpid(child_, nullptr, WNOHANG) == 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (from_child_ >= 0) close(from_child_);
    std::filesystem::remove(shot_);
  }

  // The next line the window process reports, or "" after `limit`.
  std::string NextLine(std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{from_child_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) return "";
      char buf[256];
      const ssize_t n = read(from_child_, buf, sizeof buf);
      if (n <= 0) return "";
      pending_.append(buf, static_cast<std::size_t>(n));
    }
  }

  int Xdotool(const std::string& args) {
    const std::string cmd = "DISPLAY=" + xvfb_.display() + " xdotool " + args;
    return std::system(cmd.c_str());
  }

  Xvfb xvfb_;
  std::filesystem::path shot_;
  pid_t child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

TEST_F(WindowOnX, ShowsTheScreenInThePcFontAndPaletteAndTakesKeys) {
  ASSERT_EQ(NextLine(), "drawn");
  for (int i = 0; i < 150 && !std::filesystem::exists(shot_); ++i)
    std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(std::filesystem::exists(shot_)) << "no screenshot of the window";

  SDL_Surface* loaded = SDL_LoadBMP(shot_.c_str());
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  // 80 x 25 cells of 9 x 16 dots, at a whole multiple of that size, centred in the window.
  const int scale = std::min(shot->w / 720, shot->h / 400);
  ASSERT_GE(scale, 1) << shot->w << " x " << shot->h;
  const int left = (shot->w - 720 * scale) / 2, top = (shot->h - 400 * scale) / 2;
  auto pixel = [&](int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(shot->pixels) +
                      static_cast<std::ptrdiff_t>(top + y) * shot->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[left + x] & 0xFFFFFF;
  };
  int wrong = 0;
  for (unsigned i = 0; i < 80 * 25; ++i) {
    const std::uint8_t ch = CellChar(i), attr = CellAttr(i);
    const std::uint32_t fg = kPcPalette[attr & 15], bg = kPcPalette[attr >> 4];
    for (unsigned y = 0; y < 16; ++y) {
      const unsigned bits = RomFont8x16[ch * 16 + y];
      for (unsigned x = 0; x < 9; ++x) {
        const bool on = x < 8 ? ((bits >> (7 - x)) & 1) : (ch >= 0xC0 && ch <= 0xDF && (bits & 1));
        const int px = static_cast<int>((i % 80) * 9 + x) * scale + scale / 2;
        const int py = static_cast<int>((i / 80) * 16 + y) * scale + scale / 2;
        const std::uint32_t got = pixel(px, py);
        if (got != (on ? fg : bg) && wrong++ < 5) {
          ADD_FAILURE() << "cell " << i % 80 << "," << i / 80 << " (code " << int{ch} << ") dot "
                        << x << "," << y << ": " << std::hex << got;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  SDL_FreeSurface(shot);

  // Keys on the X keyboard, by their place: the character from the layout, the Shift bits
  // of the key, Ctrl-C as a key, Num Lock's light in the flags.
  ASSERT_EQ(Xdotool("search --sync --name Quorvantix windowfocus --sync"), 0);
  // Num Lock is pressed once the program has read the keys before it: a key still in the
  // buffer when the light changes is read with the light as it is then, as on a PC.
  ASSERT_EQ(Xdotool("key --delay 40 a shift+Up ctrl+c F1 shift+Tab"), 0);
  for (const char* want :
       {"key 1E61 00", "key 4800 02", "key 2E03 04", "key 3B00 00", "key 0F00 02"}) {
    EXPECT_EQ(NextLine(), want);
  }
  // The light reaches the flags once the desktop has told the window of it, which a loaded
  // machine takes its time over: b is typed, each after the last was read, until one is read
  // with the light on.
  ASSERT_EQ(Xdotool("key Num_Lock"), 0);
  std::string b;
  for (int i = 0; i < 20 && b != "key 3062 20"; ++i) {
    ASSERT_EQ(Xdotool("key b"), 0);
    b = NextLine();
    ASSERT_EQ(b.substr(0, 8), "key 3062") << b;
  }
  EXPECT_EQ(b, "key 3062 20");
  // xdotool toggles Num Lock by itself to reach the keypad's digits, so only the key is sure.
  ASSERT_EQ(Xdotool("key KP_8"), 0);
  EXPECT_EQ(NextLine().substr(0, 8), "key 4838");
}

// The exit code as a shell reports it: 128 + the signal for a run a signal ended.
int ShellCode(int status) {
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// SIGTERM and SIGINT end a run in the window as they end one in the terminal, with exit code
// 128 + the signal (closing the window is what ends it with 0).
class WindowOnXSignal : public WindowOnX, public ::testing::WithParamInterface<int> {};

TEST_P(WindowOnXSignal, EndsTheRunWith128PlusTheSignal) {
  ASSERT_EQ(NextLine(), "drawn");
  ASSERT_EQ(kill(child_, GetParam()), 0);
  int status = -1;
  for (int i = 0; i < 500 && waitpid(child_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(20ms);
  ASSERT_NE(status, -1) << "the window process did not end";
  child_ = -1;
  EXPECT_EQ(ShellCode(status), 128 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowOnXSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& tc) { return std::string(sigabbrev_np(tc.param)); });

// The demo's whole run in a window, from start to its own end: exit code 0 and nothing said on
// the standard error stream (under the sanitizers too, whatever the system's libraries keep).
TEST(WindowRunOnX, ANormalRunEndsWithExitCodeZeroAndSaysNothing) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  Xvfb xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const std::string err =
      std::filesystem::temp_directory_path() / ("qx-window-run-" + std::to_string(getpid()));
  const std::string cmd =
      "env -u SDL_VIDEODRIVER DISPLAY=" + xvfb.display() + " " + QX_DEMO_BINARY +
      " --frontend window --play-sound ClockSound </dev/null >/dev/null 2>" + err;
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(ShellCode(status), 0);
  EXPECT_EQ(test::FileText(err), "");
  std::filesystem::remove(err);
}

}  // namespace
}  // namespace qx

#endif  // QX_HAVE_SDL2
