// The whole demonstration run headless in virtual time while it is recorded as an animated GIF
// (scale 1) and as an asciicast: the wall time of the run with each recording, and the size
// of the file it writes, beside the demo's own clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "demo/demo_program.h"
#include "frontends/headless.h"
#include "frontends/key_script.h"
#include "frontends/record/cast_recorder.h"
#include "frontends/record/gif_recorder.h"
#include "platform/bda.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

enum class Recording { kNone, kGif, kCast };

// The headless front end with a recorder shown the display at every wait.
class RecordedHeadless final : public qx::Frontend {
 public:
  RecordedHeadless(std::vector<qx::ScriptKey> keys, Recording what,
                   const std::filesystem::path& path)
      : inner_(std::move(keys)), what_(what), path_(path) {}

  void Start(qx::Machine& m) override {
    const qx::DisplayView v = qx::ViewDisplay(m);
    const qx::TextLayout layout = Layout(m, v);
    std::string error;
    if (what_ == Recording::kGif) {
      const qx::CanvasSize c = qx::GifCanvasFor(m.adapter(), layout.Width(), layout.Height());
      gif_ = qx::GifRecorder::Create(path_, c.width, c.height, 1, error);
    } else if (what_ == Recording::kCast) {
      cast_ = qx::CastRecorder::Create(path_, qx::ColorMode::kTrueColor, 25, error);
    }
    inner_.Start(m);
  }
  void Wait(qx::Machine& m, qx::WaitKind kind, qx::Micros until) override {
    const bool key_wait = (kind == qx::WaitKind::kKeyRead || kind == qx::WaitKind::kKeyPollLoop) &&
                          m.keyboard().Empty();
    Show(m, key_wait ? ++key_waits_ : 0);
    inner_.Wait(m, kind, until);
  }
  void Stop(qx::Machine& m, int exit_code) override {
    inner_.Stop(m, exit_code);
    Show(m, 0);
    if (gif_) gif_->Finish(m.clock().Now());
    if (cast_) cast_->Finish(m.clock().Now());
  }

 private:
  static qx::TextLayout Layout(qx::Machine& m, const qx::DisplayView& v) {
    return qx::LayoutFor(v, m.adapter(), m.memory().Read16(qx::bda::kBase + qx::bda::kCharHeight));
  }
  void Show(qx::Machine& m, int key_wait) {
    if (!gif_ && !cast_) return;
    const qx::DisplayView v = qx::ViewDisplay(m);
    if (gif_) gif_->Show(v, Layout(m, v), m.clock().Now(), key_wait);
    if (cast_) cast_->Show(v, m.clock().Now(), key_wait);
  }

  qx::HeadlessFrontend inner_;
  Recording what_;
  std::filesystem::path path_;
  std::unique_ptr<qx::GifRecorder> gif_;
  std::unique_ptr<qx::CastRecorder> cast_;
  int key_waits_ = 0;
};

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
    qx::Machine& m = qx::Machine::Boot({}, std::make_unique<RecordedHeadless>(keys, what, path));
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
