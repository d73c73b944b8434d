// Speed of the speaker synthesiser: samples per second for typical effect material (short tones
// with pauses), for a high tone (many edges) and for silence.
#include <benchmark/benchmark.h>

#include <vector>

#include <quorvantix/platform/audio/speaker_synth.h>

namespace {

// One second of sound: `hz` for `on_ms`, silent for `off_ms`, again and again.
void RenderSecond(benchmark::State& state, double hz, int on_ms, int off_ms) {
  std::vector<std::int16_t> block(256);
  for (auto _ : state) {
    qx::audio::SpeakerSynth synth;
    qx::Micros t = 0;
    while (t < 1'000'000) {
      if (hz > 0) synth.Change(t, hz);
      synth.Change(t + qx::Micros{on_ms} * 1000, 0);
      t += qx::Micros{on_ms + off_ms} * 1000;
    }
    while (synth.Rendered() < 44100) synth.Render(block);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * 44100);
}

void BM_SynthTones(benchmark::State& state) {
  RenderSecond(state, 1200, 6, 6);
}
void BM_SynthHighTone(benchmark::State& state) {
  RenderSecond(state, 12500, 19, 1);
}
void BM_SynthSilence(benchmark::State& state) {
  RenderSecond(state, 0, 10, 0);
}

BENCHMARK(BM_SynthTones);
BENCHMARK(BM_SynthHighTone);
BENCHMARK(BM_SynthSilence);

}  // namespace
