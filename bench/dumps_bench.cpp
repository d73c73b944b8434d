// The whole demonstration run headless in virtual time with its screen dumps (--dump-dir):
// without dumps, with the text dumps alone, and with the text dumps and their pictures, side by
// side in one run. Each reports its wall time as a multiple of the run without dumps
// (of_no_dumps, the aim for text and pictures: at most 6) and how many times faster than the
// demo's own clock it plays (demo_clock_speed, the aim: at least 2000), and the same ratio in
// CPU time, which a busy machine changes less.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/frontends/screen_dumps.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/platform/wait_observer.h>

namespace {

namespace fs = std::filesystem;

enum class Dumps { kNone, kText, kTextAndPictures };

// The text half of the screen dumps: NNNN.txt at each key wait and final.txt, as ScreenDumps
// writes them, without the pictures.
class TextDumps final : public qx::WaitObserver {
 public:
  explicit TextDumps(fs::path dir) : dir_(std::move(dir)) {}
  void KeyWait(const qx::RunView& run, int number) override {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.txt", number);
    qx::WriteWholeFile(dir_ / name, qx::ScreenDump(run));
  }
  void RunEnded(const qx::RunView& run, int) override {
    qx::WriteWholeFile(dir_ / "final.txt", qx::ScreenDump(run));
  }

 private:
  fs::path dir_;
};

// One whole run: its wall time in seconds, and the demo's clock at its end in seconds (0 when
// the run did not end on its own).
struct RunTimes {
  double wall = 0, cpu = 0, demo = 0;
};

// The process's CPU time in seconds: beside the wall time, what a busy machine does not change.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

RunTimes RunDemo(Dumps dumps, const fs::path& dir) {
  // A fresh folder for every run, as a user's run or a test has: replacing the files of a run
  // just before makes the file system wait for their writes to the disk, which is not the dumps'
  // cost.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // As in the whole-run benchmark: these keys pass every wait of the demo.
  std::string script;
  for (int i = 0; i < 30; ++i) script += "End Enter Esc ";
  auto frontend = std::make_unique<qx::HeadlessFrontend>(qx::ParseKeyScript(script).keys);
  if (dumps == Dumps::kText) frontend->Watch(std::make_unique<TextDumps>(dir));
  if (dumps == Dumps::kTextAndPictures) frontend->Watch(std::make_unique<qx::ScreenDumps>(dir));
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = CpuSeconds();
  qx::Machine& m = qx::Machine::Boot({}, std::move(frontend));
  const int code = qx::RunProgram(qx::DemoProgram);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  if (code != 0) return {};
  return {wall.count(), CpuSeconds() - cpu_start, static_cast<double>(m.clock().Now()) / 1e6};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each iteration runs the three kinds one after another, so that they share the machine's load;
// the counters are the medians over the iterations.
void BM_DumpsWholeDemo(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("qx-dumps-bench-" + std::to_string(::getpid()));
  constexpr Dumps kKinds[] = {Dumps::kNone, Dumps::kText, Dumps::kTextAndPictures};
  std::vector<double> walls[3], cpus[3];
  double demo_seconds = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < 3; ++k) {
      const RunTimes t = RunDemo(kKinds[k], dir);
      if (t.demo == 0) {
        state.SkipWithError("the run did not end on its own");
        fs::remove_all(dir);
        return;
      }
      walls[k].push_back(t.wall);
      cpus[k].push_back(t.cpu);
      demo_seconds = t.demo;
    }
  }
  const double none = Median(walls[0]), text = Median(walls[1]), pictures = Median(walls[2]);
  state.counters["none_ms"] = none * 1e3;
  state.counters["text_ms"] = text * 1e3;
  state.counters["text_png_ms"] = pictures * 1e3;
  state.counters["text_of_no_dumps"] = text / none;
  state.counters["text_png_of_no_dumps"] = pictures / none;
  state.counters["text_png_cpu_of_no_dumps"] = Median(cpus[2]) / Median(cpus[0]);
  std::uintmax_t png_bytes = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".png") png_bytes += e.file_size();
  }
  state.counters["png_bytes"] = static_cast<double>(png_bytes);
  state.counters["none_demo_clock_speed"] = demo_seconds / none;
  state.counters["text_png_demo_clock_speed"] = demo_seconds / pictures;
  fs::remove_all(dir);
}
BENCHMARK(BM_DumpsWholeDemo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace
