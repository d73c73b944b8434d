// The whole demonstration run headless in virtual time while it is recorded as an animated GIF
// (scale 1) and as an asciicast: the wall time of the run with each recording, and the size
// of the file it writes, beside the demo's own clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/record/recording_watcher.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>

namespace {

enum class Recording { kNone, kGif, kCast };

void BM_RecordWholeDemo(benchmark::State& state) {
  const auto what = static_cast<Recording>(state.range(0));
  // As in the whole-run benchmark: these keys pass every wait of the demo.
  std::string script;
  for (int i = 0; i < 30; ++i) script += "End Enter Esc ";
  const auto keys = qx::ParseKeyScript(script).keys;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qx-record-bench-" + std::to_string(::getpid()));
  double demo_seconds = 0;
  for (auto _ : state) {
    qx::RecordingOptions options;
    if (what == Recording::kGif) options.gif = path;
    if (what == Recording::kCast) options.cast = path;
    auto frontend = std::make_unique<qx::HeadlessFrontend>(keys);
    if (what != Recording::kNone) {
      frontend->Watch(std::make_unique<qx::RecordingWatcher>(options));
    }
    qx::Machine& m = qx::Machine::Boot({}, std::move(frontend));
    if (qx::RunProgram(qx::DemoProgram) != 0) {
      state.SkipWithError("the run did not end on its own");
      break;
    }
    demo_seconds = static_cast<double>(m.clock().Now()) / 1e6;
  }
  state.counters["demo_seconds"] = demo_seconds;
  state.counters["file_bytes"] =
      what == Recording::kNone ? 0.0 : static_cast<double>(std::filesystem::file_size(path));
  // Wall time as a share of the demo's clock (the aim for the GIF: under 1/20).
  state.counters["of_demo_clock"] = benchmark::Counter(
      demo_seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove(path);
}
BENCHMARK(BM_RecordWholeDemo)
    ->ArgName("none0_gif1_cast2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
