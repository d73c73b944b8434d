// A whole headless run of the demonstration in virtual time: how much of the demo's clock time
// one second of CPU plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>

namespace {

void BM_WholeDemoHeadless(benchmark::State& state) {
  // End, Enter, Esc over and over passes every wait whatever key lands on it: a pause takes
  // any key, a form ends on Enter or Esc, the sound menu leaves on "EXIT" after End and Enter,
  // the colour-map editor ends on Esc, the window mover on Enter or Esc.
  std::string script;
  for (int i = 0; i < 30; ++i) script += "End Enter Esc ";
  const auto keys = qx::ParseKeyScript(script).keys;
  double simulated_ms = 0;
  for (auto _ : state) {
    qx::Machine& m = qx::Machine::Boot({}, std::make_unique<qx::HeadlessFrontend>(keys));
    const int code = qx::RunProgram(qx::DemoProgram);
    if (code != 0) {
      state.SkipWithError("the run did not end on its own");
      break;
    }
    simulated_ms = static_cast<double>(m.clock().Now()) / 1000.0;
  }
  state.counters["demo_seconds"] = simulated_ms / 1000;
  state.counters["demo_seconds_per_cpu_second"] =
      benchmark::Counter(simulated_ms / 1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeDemoHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
