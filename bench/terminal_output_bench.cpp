// The terminal front end: the bytes it writes for a whole scripted run of the demo against a
// full repaint of every frame (the CPU it takes while waiting is in idle_cpu_bench.cpp).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>

namespace {

// A terminal that only counts what it is sent, and presses Enter whenever the program waits.
class CountingTerminal final : public qx::TerminalIo {
 public:
  explicit CountingTerminal(int keys) : keys_(keys) {}
  void Write(std::string_view bytes) override { bytes_ += bytes.size(); }
  bool Await(std::string& input, qx::Micros timeout) override {
    qx::Clock& clock = qx::Machine::Current().clock();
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
  qx::Micros Now() override { return qx::Machine::Current().clock().Now(); }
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
    demo_seconds = static_cast<double>(m.clock().Now()) / 1e6;
  }
  state.counters["demo_seconds"] = demo_seconds;
  state.counters["frames"] = static_cast<double>(stats.frames);
  state.counters["bytes_written"] = static_cast<double>(stats.bytes);
  state.counters["bytes_full_repaint"] = static_cast<double>(stats.full_repaint_bytes);
  state.counters["written_per_full_repaint"] =
      static_cast<double>(stats.bytes) / static_cast<double>(stats.full_repaint_bytes);
}
BENCHMARK(BM_TerminalBytesForTheDemo)->Unit(benchmark::kMillisecond);

}  // namespace
