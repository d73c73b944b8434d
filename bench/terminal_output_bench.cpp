// The terminal front end: the bytes it writes for a whole scripted run of the demo against a
// full repaint of every frame, and the CPU it takes while the program waits for a key (a
// blocking read, and a loop polling the keyboard), measured on a pseudo-terminal.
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
#include <memory>
#include <string>
#include <thread>

#include "demo/demo_program.h"
#include "platform/frontends/headless.h"
#include "platform/frontends/terminal/terminal_frontend.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "screen/keys.h"

namespace {

namespace fs = std::filesystem;

// A terminal that only counts what it is sent, and presses Enter whenever the program waits.
class CountingTerminal final : public qx::TerminalIo {
 public:
  explicit CountingTerminal(int keys) : keys_(keys) {}
  void Write(std::string_view bytes) override { bytes_ += bytes.size(); }
  bool Await(std::string& input, qx::Micros timeout) override {
    qx::Clock& clock = qx::TheMachine().clock();
    if (timeout == 0) return false;
    if (timeout > 0) clock.AdvanceTo(clock.Now() + timeout);
    if (keys_ > 0) {
      input += "\r";
      --keys_;
    } else if (timeout < 0) {
      qx::Halt(qx::kExitScriptExhausted);
    }
    return false;
  }
  qx::TermSize Size() override { return {100, 30}; }
  qx::Micros Now() override { return qx::TheMachine().clock().Now(); }
  std::uint64_t bytes() const { return bytes_; }

 private:
  int keys_;
  std::uint64_t bytes_ = 0;
};

void BM_TerminalBytesForTheDemo(benchmark::State& state) {
  qx::TerminalStats stats;
  double demo_seconds = 0;
  for (auto _ : state) {
    qx::TerminalOptions options;
    options.reply_timeout = 0;
    options.measure_full_repaint = true;
    options.keep_final_screen = false;
    auto front =
        std::make_unique<qx::TerminalFrontend>(std::make_unique<CountingTerminal>(60), options);
    const qx::TerminalFrontend* tf = front.get();
    qx::Machine& m = qx::Machine::Boot({}, std::move(front));
    benchmark::DoNotOptimize(qx::RunProgram(qx::DemoProgram));
    stats = tf->stats();
    demo_seconds = m.clock().Now() / 1e6;
  }
  state.counters["demo_seconds"] = demo_seconds;
  state.counters["frames"] = static_cast<double>(stats.frames);
  state.counters["bytes_written"] = static_cast<double>(stats.bytes);
  state.counters["bytes_full_repaint"] = static_cast<double>(stats.full_repaint_bytes);
  state.counters["written_per_full_repaint"] =
      static_cast<double>(stats.bytes) / static_cast<double>(stats.full_repaint_bytes);
}
BENCHMARK(BM_TerminalBytesForTheDemo)->Unit(benchmark::kMillisecond);

// CPU nanoseconds a process has run (the scheduler's own count).
double CpuNanos(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns;
}

// Reads and drops what the child writes to its terminal for `span`, so it never blocks.
void Drain(int master, std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  char buf[65536];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && read(master, buf, sizeof buf) <= 0) return;
  }
}

// Starts `child` on a new pseudo-terminal of 100 x 30, lets it reach its wait (`ready`), then
// measures its share of one core over two seconds of waiting.
template <typename Child, typename Ready>
double IdleCpuPercent(Child child, Ready ready) {
  int master = -1;
  winsize ws{30, 100, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    child();
    _exit(127);
  }
  for (int i = 0; i < 500 && !ready(); ++i) Drain(master, std::chrono::milliseconds(20));
  Drain(master, std::chrono::milliseconds(300));
  const double before = CpuNanos(pid);
  const auto start = std::chrono::steady_clock::now();
  Drain(master, std::chrono::milliseconds(2000));
  const double used = CpuNanos(pid) - before;
  const double wall =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  [[maybe_unused]] const ssize_t w = write(master, "\x03", 1);  // Ctrl-C ends the waits
  Drain(master, std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
  return 100.0 * used / wall;
}

// The demo at its first key wait (reached in virtual time, so that its opening is quick).
void BM_IdleCpuDemoKeyWait(benchmark::State& state) {
  const fs::path demo = fs::read_symlink("/proc/self/exe").parent_path() / "quorvantix-demo";
  const fs::path dumps = fs::temp_directory_path() / ("qx-idle-" + std::to_string(getpid()));
  fs::remove_all(dumps);
  fs::create_directories(dumps);
  double percent = 0;
  for (auto _ : state) {
    percent = IdleCpuPercent(
        [&] {
          execl(demo.c_str(), demo.c_str(), "--frontend", "terminal", "--virtual-time",
                "--dump-dir", dumps.c_str(), static_cast<char*>(nullptr));
        },
        [&] { return fs::exists(dumps / "0001.txt"); });
  }
  fs::remove_all(dumps);
  state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_IdleCpuDemoKeyWait)->Iterations(1)->Unit(benchmark::kMillisecond);

// A program that polls the keyboard in a loop with nothing else to do, in real time.
void BM_IdleCpuPollLoop(benchmark::State& state) {
  const fs::path flag = fs::temp_directory_path() / ("qx-poll-" + std::to_string(getpid()));
  fs::remove(flag);
  double percent = 0;
  for (auto _ : state) {
    percent = IdleCpuPercent(
        [&] {
          std::string error;
          auto front = qx::MakeTerminalFrontend(std::nullopt, std::nullopt, std::nullopt, error);
          if (!front) _exit(2);
          qx::MachineConfig config;
          config.virtual_clock = false;
          qx::Machine::Boot(config, std::move(front));
          _exit(qx::RunProgram([&] {
            std::ofstream(flag) << "polling\n";
            while (!qx::KeyStruck()) {
            }
          }));
        },
        [&] { return fs::exists(flag); });
  }
  fs::remove(flag);
  state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_IdleCpuPollLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
