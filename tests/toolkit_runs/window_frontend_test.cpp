// The window front end's waits and events in this process, on SDL's dummy display: closing
// the window ends the run through the exit procedures, Alt+Enter is the full-screen switch and
// not a key, delays last their time.
#ifdef QX_HAVE_SDL2

#include <quorvantix/frontends/sdl/window_frontend.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/mouse.h>
#include "screen/mouse_events.h"

namespace qx {
namespace {

using Steady = std::chrono::steady_clock;

class WindowFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    auto w = WindowFrontend::Open({}, error);
    ASSERT_NE(w, nullptr) << error;
    window_ = w.get();
    MachineConfig config;
    config.virtual_clock = false;
    Machine::Boot(config, std::move(w));
  }
  void TearDown() override {
    Machine::Boot(MachineConfig{});  // closes the window
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  void Push(Uint32 type, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
      e.key.windowID = SDL_GetWindowID(window_->window());
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = sc;
      e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
      e.key.keysym.mod = mod;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window_->window());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  WindowFrontend* window_ = nullptr;
};

bool exit_procedure_ran = false;
bool read_returned = false;

TEST_F(WindowFrontendTest, ClosingTheWindowEndsTheRunThroughTheExitProcedures) {
  exit_procedure_ran = read_returned = false;
  PushClose();
  const auto start = Steady::now();
  const int code = RunProgram([] {
    ExitProc = [] {
      // The closing screen's pauses pass at once: nobody can see them.
      Delay(2000);
      exit_procedure_ran = true;
    };
    Registers r{};
    Intr(0x16, r);  // waits for a key; the close comes instead
    read_returned = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(exit_procedure_ran);
  EXPECT_FALSE(read_returned);
  EXPECT_TRUE(window_->Closed());
  EXPECT_LT(Steady::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(WindowFrontendTest, AltEnterSwitchesFullScreenAndTypesNothing) {
  Machine& m = Machine::Current();
  Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
  Push(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
  m.Wait(WaitKind::kKeyPoll);
  EXPECT_TRUE(m.keyboard().Empty());
  EXPECT_NE(SDL_GetWindowFlags(window_->window()) & SDL_WINDOW_FULLSCREEN, 0u);
  Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
  Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0);
  m.Wait(WaitKind::kKeyPoll);
  EXPECT_EQ(SDL_GetWindowFlags(window_->window()) & SDL_WINDOW_FULLSCREEN, 0u);
  ASSERT_FALSE(m.keyboard().Empty());
  EXPECT_EQ(m.keyboard().Pop()->Word(), 0x1C0D);
  EXPECT_TRUE(m.keyboard().Empty());
}

// (A program polling the keyboard in a loop is tested with the terminal's in poll_loop_test.)
TEST_F(WindowFrontendTest, DelaysLastTheirTimeAndAKeyEndsAReadAtOnce) {
  Machine& m = Machine::Current();
  const Micros until = m.clock().Now() + 120'000;
  m.Wait(WaitKind::kDelay, until);
  EXPECT_GE(m.clock().Now(), until);
  EXPECT_LT(m.clock().Now(), until + 250'000);
  // A key ends the wait of a reading program at once.
  Push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  Registers r{};
  Intr(0x16, r);
  EXPECT_EQ(r.ax, 0x011B);
}

// The mouse's place in the window is the PC screen's cell under it, wherever the window put
// the picture; nothing is reported before the program resets the driver.
// Far more keys at once than the BIOS buffer holds (a key held down, a macro pad): every one
// reaches the program, in order.
TEST_F(WindowFrontendTest, ABurstOfKeysArrivesWholeAndInOrder) {
  struct Key {
    SDL_Scancode sc;
    std::uint16_t word;
  };
  static constexpr Key kKeys[] = {
      {SDL_SCANCODE_F1, 0x3B00},     {SDL_SCANCODE_F2, 0x3C00},     {SDL_SCANCODE_F3, 0x3D00},
      {SDL_SCANCODE_F10, 0x4400},    {SDL_SCANCODE_UP, 0x4800},     {SDL_SCANCODE_DOWN, 0x5000},
      {SDL_SCANCODE_LEFT, 0x4B00},   {SDL_SCANCODE_RIGHT, 0x4D00},  {SDL_SCANCODE_HOME, 0x4700},
      {SDL_SCANCODE_END, 0x4F00},    {SDL_SCANCODE_PAGEUP, 0x4900}, {SDL_SCANCODE_ESCAPE, 0x011B},
      {SDL_SCANCODE_RETURN, 0x1C0D},
  };
  constexpr std::size_t kCount = 500;
  std::vector<std::uint16_t> expected;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Each key a different distance from the last, so that a lost or doubled one shows.
    const Key& k = kKeys[(i * 5 + i / 13) % std::size(kKeys)];
    Push(SDL_KEYDOWN, k.sc);
    Push(SDL_KEYUP, k.sc);
    expected.push_back(k.word);
  }
  std::vector<std::uint16_t> read;
  for (std::size_t i = 0; i < kCount; ++i) {
    Registers r{};
    Intr(0x16, r);
    read.push_back(r.ax);
  }
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(Machine::Current().keyboard().Empty());
}

TEST_F(WindowFrontendTest, MouseButtonsAndMovesReachTheProgramAtTheirCells) {
  Machine& m = Machine::Current();
  m.Wait(WaitKind::kKeyPoll);  // shown once
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window(), &w, &h);
  const PictureRect place = FitFrame(window_->frame(), w, h);
  // The middle of cell (col, row), from 0.
  auto at = [&](int col, int row, Uint32 type, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    const int x = place.x + (2 * col + 1) * place.w / 160,
              y = place.y + (2 * row + 1) * place.h / 50;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  at(3, 3, SDL_MOUSEBUTTONDOWN);
  m.Wait(WaitKind::kKeyPoll);
  EXPECT_EQ(MouseWhere().buttons, 0);  // not reported: the program had not asked
  ASSERT_TRUE(MouseReset());
  m.Wait(WaitKind::kKeyPoll);  // the program's use of the mouse is seen
  at(3, 3, SDL_MOUSEBUTTONUP);
  at(9, 4, SDL_MOUSEBUTTONDOWN);
  at(20, 12, SDL_MOUSEMOTION);
  at(20, 12, SDL_MOUSEBUTTONUP);
  at(79, 24, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  std::vector<std::string> got;
  // The release of the press nobody asked about is no event; the rest are, the move between
  // a press and a release that came together included.
  for (int i = 0; i < 4; ++i) got.push_back(test::Describe(ReadKbOrMouse()));
  EXPECT_EQ(got, (std::vector<std::string>{"press 0 at 10,5", "drag 1 at 21,13",
                                           "release 0 at 21,13", "press 1 at 80,25"}));
}

TEST_F(WindowFrontendTest, FrameFollowsTheScreen) {
  Machine& m = Machine::Current();
  m.memory().Write8(0xB8000, 0xDB);
  m.memory().Write8(0xB8001, 0x0C);
  Delay(40);
  const Frame& f = window_->frame();
  ASSERT_EQ(f.width, 720u);
  ASSERT_EQ(f.height, 400u);
  EXPECT_EQ(f.At(3, 3), 0xFF5555u);
  PortOut(0x3D8, 0x21);  // video off: the window shows nothing
  Delay(40);
  EXPECT_EQ(window_->frame().At(3, 3), 0u);
  // A graphics mode: the picture, and every change to its dots.
  Registers r{};
  r.set_al(0x12);
  Intr(0x10, r);
  m.video().picture().Set(5, 7, 12);
  Delay(40);
  ASSERT_EQ(window_->frame().width, 640u);
  ASSERT_EQ(window_->frame().height, 480u);
  EXPECT_EQ(window_->frame().At(5, 7), 0xFF5555u);
  m.video().picture().Set(5, 7, 10);
  Delay(40);
  EXPECT_EQ(window_->frame().At(5, 7), 0x55FF55u);
}

// Without a desktop the window cannot open, and says so, rather than running unseen on one of
// SDL's invisible fallback drivers; with one that cannot be reached, the message names it.
TEST(WindowFrontendOpen, WithoutADisplayFailsClearly) {
  struct Case {
    const char* display;  // DISPLAY, or nullptr for none
    const char* says;
  };
  const Case cases[] = {
      {nullptr, "there is no display"},
      {":4242", "(display :4242)"},
  };
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names) {
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    unsetenv(n);
  }
  for (const Case& c : cases) {
    if (c.display) setenv("DISPLAY", c.display, 1);
    std::string error;
    EXPECT_EQ(WindowFrontend::Open({}, error), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    unsetenv("DISPLAY");
  }
  for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}

}  // namespace
}  // namespace qx

#endif  // QX_HAVE_SDL2
