// A program polling the keyboard in a loop, on the real clock, in the terminal and the window:
// with nothing else to do it is woken only by the key it waits for; one that reads the time of
// day between its polls is woken at each timer tick, when the time it sees moves on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "support/bios_keys.h"
#ifdef QX_HAVE_SDL2
#include <SDL.h>

#include <quorvantix/frontends/sdl/window_frontend.h>
#endif

namespace qx::test {
namespace {

using Steady = std::chrono::steady_clock;
constexpr auto kKeyAfter = std::chrono::milliseconds(150);
constexpr std::uint16_t kEnter = 0x1C0D;
constexpr Steady::time_point kNever = Steady::time_point::max();

// A terminal on which Enter is pressed at a given moment; waiting for input sleeps for real.
class TimedTerminal final : public TerminalIo {
 public:
  explicit TimedTerminal(Steady::time_point key_at) : key_at_(key_at) {}
  void Write(std::string_view) override {}
  bool Await(std::string& input, Micros timeout) override {
    if (timeout != 0) {
      auto until = typed_ ? Steady::now() + std::chrono::seconds(1) : key_at_;
      if (timeout > 0) until = std::min(until, Steady::now() + std::chrono::microseconds(timeout));
      std::this_thread::sleep_until(until);
    }
    if (!typed_ && Steady::now() >= key_at_) {
      input += "\r";
      typed_ = true;
    }
    return false;
  }
  TermSize Size() override { return {100, 30}; }
  Micros Now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch())
        .count();
  }

 private:
  Steady::time_point key_at_;
  bool typed_ = false;
};

// A front end, and Enter pressed on it at `key_at` (a thread stands for the person typing).
struct FrontendCase {
  const char* name;
  std::function<std::unique_ptr<Frontend>(Steady::time_point key_at, std::thread& typist)> make;
};

void PrintTo(const FrontendCase& c, std::ostream* os) {
  *os << c.name;
}

std::unique_ptr<Frontend> Terminal(Steady::time_point key_at, std::thread&) {
  TerminalOptions options;
  options.reply_timeout = 0;
  return std::make_unique<TerminalFrontend>(std::make_unique<TimedTerminal>(key_at), options);
}

#ifdef QX_HAVE_SDL2
std::unique_ptr<Frontend> Window(Steady::time_point key_at, std::thread& typist) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto w = WindowFrontend::Open({}, error);
  EXPECT_NE(w, nullptr) << error;
  if (key_at == kNever) return w;
  typist = std::thread([key_at] {
    std::this_thread::sleep_until(key_at);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&e);
  });
  return w;
}
#endif

std::vector<FrontendCase> Frontends() {
  std::vector<FrontendCase> cases{{"Terminal", Terminal}};
#ifdef QX_HAVE_SDL2
  cases.push_back({"Window", Window});
#endif
  return cases;
}

std::uint32_t Ticks() {
  Registers r{};
  Intr(0x1A, r);
  return std::uint32_t{r.cx} << 16 | r.dx;
}

class PollLoopTest : public ::testing::TestWithParam<FrontendCase> {
 protected:
  void Boot(Steady::time_point key_at) {
    MachineConfig config;
    config.virtual_clock = false;
    Machine::Boot(config, GetParam().make(key_at, typist_));
  }
  void TearDown() override {
    if (typist_.joinable()) typist_.join();
    Machine::Boot(MachineConfig{});  // lets the front end go
    unsetenv("SDL_VIDEODRIVER");
  }
  std::thread typist_;
};

TEST_P(PollLoopTest, WithNothingElseToDoTheLoopRunsAgainOnlyForTheKey) {
  Boot(Steady::now() + kKeyAfter);
  int runs = 0;
  std::uint8_t scan = 0, ch = 0;
  EXPECT_EQ(RunProgram([&] {
              do ++runs;
              while (!KeyStruck());
              ReadKb(scan, ch);
            }),
            0);
  EXPECT_EQ(scan << 8 | ch, kEnter);
  // Two looks at the keyboard before the loop is known as waiting, then the wait.
  EXPECT_LE(runs, 3) << "the loop was woken with nothing for it";
}

TEST_P(PollLoopTest, ReadingTheTimeBetweenPollsTheLoopRunsAgainAtEachTick) {
  Boot(kNever);
  int runs = 0;
  std::uint32_t start = 0, end = 0;
  EXPECT_EQ(RunProgram([&] {
              start = Ticks();
              do ++runs;
              while ((end = Ticks()) < start + 3 && !KeyStruck());
            }),
            0);
  EXPECT_EQ(end, start + 3);
  // Two looks before the loop is known as waiting, a wait for each of the three ticks, and the
  // run that sees the third.
  EXPECT_LE(runs, 6) << "the loop was woken between the ticks";
}

INSTANTIATE_TEST_SUITE_P(Frontends, PollLoopTest, ::testing::ValuesIn(Frontends()),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
