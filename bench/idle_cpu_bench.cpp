// The share of one core the front ends take while the program waits: at a key read (the demo's
// first pause), in a bare loop polling the keyboard, and sitting in the field editor (a loop
// polling the keyboard between looks at the lock keys), in the terminal on a pseudo-terminal
// and in the window on a virtual X display. CPU time of all the process's threads over wall
// time, measured from outside after the program has reached its wait.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/frontends/screen_dumps.h>
#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/keys.h>
#include "support/xvfb.h"
#ifdef QX_HAVE_SDL2
#include <quorvantix/frontends/sdl/window_frontend.h>
#endif

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// CPU nanoseconds all threads of a process have run (the scheduler's own count).
double CpuNanos(pid_t pid) {
  double ns = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double n = 0;
    in >> n;
    ns += n;
  }
  return ns;
}

struct Child {
  pid_t pid = -1;
  int master = -1;  // its terminal, when it has one
};

// Starts `program` on a new pseudo-terminal of 100 x 30.
Child OnTerminal(const std::function<void()>& program) {
  Child c;
  winsize ws{30, 100, 0, 0};
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    program();
    _exit(127);
  }
  return c;
}

// Reads and drops what the child writes to its terminal for `span`, so it never blocks.
void Drain(const Child& c, milliseconds span) {
  if (c.master < 0) {
    std::this_thread::sleep_for(span);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + span;
  char buf[65536];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{c.master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && read(c.master, buf, sizeof buf) <= 0) return;
  }
}

// Lets the child reach its wait (`ready`), then measures its share of one core over `span`;
// a negative result when it never got there.
double IdleCpuPercent(Child c, const std::function<bool()>& ready, milliseconds span) {
  bool reached = false;
  for (int i = 0; i < 500 && !(reached = ready()); ++i) Drain(c, milliseconds(20));
  double percent = -1;
  if (reached) {
    Drain(c, milliseconds(500));
    const double before = CpuNanos(c.pid);
    const auto start = std::chrono::steady_clock::now();
    Drain(c, span);
    const double used = CpuNanos(c.pid) - before;
    const double wall =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    percent = 100.0 * used / wall;
  }
  kill(c.pid, SIGKILL);
  waitpid(c.pid, nullptr, 0);
  if (c.master >= 0) close(c.master);
  return percent;
}

void Report(benchmark::State& state, double percent) {
  if (percent < 0) {
    state.SkipWithError("the program never reached its wait");
    return;
  }
  state.counters["cpu_percent_of_one_core"] = percent;
}

fs::path TempPath(const std::string& what) {
  return fs::temp_directory_path() / ("qx-idle-" + what + "-" + std::to_string(getpid()));
}

// The field-entry scene of the demo, on the real clock: its first form waits in the editor.
[[noreturn]] void FieldEditorProgram(std::unique_ptr<qx::Frontend> front) {
  if (!front) _exit(2);
  qx::MachineConfig config;
  config.virtual_clock = false;
  qx::Machine::Boot(config, std::move(front));
  _exit(qx::RunProgram([] {
    if (!qx::DemoStartUp()) return;
    qx::ClearScn();
    qx::FieldEntryScene();
  }));
}

// The demo at its first key wait (reached in virtual time, so that its opening is quick).
void BM_IdleCpuTerminalKeyWait(benchmark::State& state) {
  const fs::path demo = fs::read_symlink("/proc/self/exe").parent_path() / "quorvantix-demo";
  const fs::path dumps = TempPath("keywait");
  fs::remove_all(dumps);
  fs::create_directories(dumps);
  double percent = 0;
  for (auto _ : state) {
    percent = IdleCpuPercent(
        OnTerminal([&] {
          execl(demo.c_str(), demo.c_str(), "--frontend", "terminal", "--virtual-time",
                "--dump-dir", dumps.c_str(), static_cast<char*>(nullptr));
        }),
        [&] { return fs::exists(dumps / "0001.txt"); }, milliseconds(2000));
  }
  fs::remove_all(dumps);
  Report(state, percent);
}
BENCHMARK(BM_IdleCpuTerminalKeyWait)->Iterations(1)->Unit(benchmark::kMillisecond);

// A program that polls the keyboard in a loop with nothing else to do, in real time, on the
// terminal; it writes `flag` once it polls.
[[noreturn]] void PollLoopProgram(const fs::path& flag) {
  std::string error;
  auto front =
      qx::MakeTerminalFrontend(std::nullopt, std::nullopt, qx::GraphicsChoice::kAuto, {}, error);
  if (!front) _exit(2);
  qx::MachineConfig config;
  config.virtual_clock = false;
  qx::Machine::Boot(config, std::move(front));
  _exit(qx::RunProgram([&] {
    std::ofstream(flag) << "polling\n";
    while (!qx::KeyStruck()) {
    }
  }));
}

void BM_IdleCpuTerminalPollLoop(benchmark::State& state) {
  const fs::path flag = TempPath("poll");
  fs::remove(flag);
  double percent = 0;
  for (auto _ : state) {
    percent = IdleCpuPercent(
        OnTerminal([&] { PollLoopProgram(flag); }), [&] { return fs::exists(flag); },
        milliseconds(2000));
  }
  fs::remove(flag);
  Report(state, percent);
}
BENCHMARK(BM_IdleCpuTerminalPollLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleCpuTerminalFieldEditor(benchmark::State& state) {
  const fs::path dumps = TempPath("fields-terminal");
  fs::remove_all(dumps);
  fs::create_directories(dumps);
  double percent = 0;
  for (auto _ : state) {
    percent = IdleCpuPercent(
        OnTerminal([&] {
          std::string error;
          auto front = qx::MakeTerminalFrontend(std::nullopt, std::nullopt,
                                                qx::GraphicsChoice::kAuto, {}, error);
          if (front) front->Watch(std::make_unique<qx::ScreenDumps>(dumps));
          FieldEditorProgram(std::move(front));
        }),
        [&] { return fs::exists(dumps / "0001.txt"); }, milliseconds(5000));
  }
  fs::remove_all(dumps);
  Report(state, percent);
}
BENCHMARK(BM_IdleCpuTerminalFieldEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_SDL2
using qx::test::Xvfb;  // an X server of the benchmark's own

void BM_IdleCpuWindowFieldEditor(benchmark::State& state) {
  Xvfb xvfb;
  if (xvfb.display().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const fs::path shot = TempPath("fields-window") += ".bmp";
  fs::remove(shot);
  double percent = 0;
  for (auto _ : state) {
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
      setenv("DISPLAY", xvfb.display().c_str(), 1);
      unsetenv("SDL_VIDEODRIVER");
      qx::WindowOptions options;
      options.screenshot = shot;  // written at the first key wait: the editor is waiting
      std::string error;
      FieldEditorProgram(qx::WindowFrontend::Open(options, error));
    }
    percent = IdleCpuPercent(
        c, [&] { return fs::exists(shot); }, milliseconds(5000));
  }
  fs::remove(shot);
  Report(state, percent);
}
BENCHMARK(BM_IdleCpuWindowFieldEditor)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
