// The window front end shows the text screens of fewer than 400 lines as a PC monitor showed
// them, over its whole 4:3 face: a screen of light cells, photographed on a real X display
// (Xvfb), is a 4:3 rectangle that fills the window's height or width.
#ifdef QX_HAVE_SDL2

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <quorvantix/frontends/sdl/window_frontend.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "support/xvfb.h"

namespace qx::test {
namespace {

using namespace std::chrono_literals;

struct ShapeCase {
  AdapterKind adapter;
  int rows;
  double want_ratio;  // width to height
};

// The window process: every cell a light full block, no cursor, then a key wait (when the
// screenshot is written).
[[noreturn]] void ShapeProgram(const std::string& display, const std::string& shot,
                               const ShapeCase& c) {
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  WindowOptions options;
  options.screenshot = shot;
  std::string error;
  auto window = WindowFrontend::Open(options, error);
  if (!window) _exit(10);
  MachineConfig config;
  config.adapter = c.adapter;
  config.rows = c.rows;
  Machine::Boot(config, std::move(window));
  const unsigned rows = static_cast<unsigned>(c.rows);
  const int code = RunProgram([rows] {
    Registers r{};
    r.set_ah(0x01);
    r.cx = 0x2000;
    Intr(0x10, r);
    for (unsigned i = 0; i < 80 * rows; ++i) {
      Mem().Write8(0xB8000 + 2 * i, 0xDB);
      Mem().Write8(0xB8000 + 2 * i + 1, 0x07);
    }
    Registers k{};
    Intr(0x16, k);
  });
  _exit(code);
}

class WindowTextShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WindowTextShape, FillsTheFourByThreePicture) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/packages.extra lists it)";
  Xvfb xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("qx-shape-" + std::to_string(getpid()) + ".bmp");
  std::filesystem::remove(shot);
  const pid_t child = fork();
  if (child == 0) ShapeProgram(xvfb.display(), shot.string(), GetParam());
  for (int i = 0; i < 150 && !std::filesystem::exists(shot); ++i)
    std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(200ms);  // the file written whole
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(shot)) << "no screenshot of the window";

  SDL_Surface* loaded = SDL_LoadBMP(shot.c_str());
  std::filesystem::remove(shot);
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  // The lit area's bounds: the screen's cells are all lit, the window's borders black.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t{y} * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & 0xFFFFFF) < 0x404040) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  const int win_w = s->w, win_h = s->h;
  SDL_FreeSurface(s);
  ASSERT_GE(x1, x0) << "nothing lit in the window";
  const double w = x1 - x0 + 1, h = y1 - y0 + 1;
  EXPECT_NEAR(w / h, GetParam().want_ratio, 0.02)
      << w << " x " << h << " in " << win_w << " x " << win_h;
  EXPECT_TRUE(w >= win_w - 2 || h >= win_h - 2)
      << w << " x " << h << " in " << win_w << " x " << win_h;
}

INSTANTIATE_TEST_SUITE_P(Adapters, WindowTextShape,
                         ::testing::Values(ShapeCase{AdapterKind::kCga, 25, 4.0 / 3},
                                           ShapeCase{AdapterKind::kEga, 25, 4.0 / 3},
                                           ShapeCase{AdapterKind::kEga, 43, 4.0 / 3},
                                           ShapeCase{AdapterKind::kVga, 43, 4.0 / 3},
                                           // 400 lines keep their own shape, 720 x 400.
                                           ShapeCase{AdapterKind::kVga, 25, 720.0 / 400}),
                         [](const auto& test) {
                           return std::string(Traits(test.param.adapter).name) +
                                  std::to_string(test.param.rows);
                         });

}  // namespace
}  // namespace qx::test

#endif  // QX_HAVE_SDL2
