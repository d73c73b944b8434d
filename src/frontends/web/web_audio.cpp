#include <quorvantix/frontends/web/web_audio.h>

#include <emscripten.h>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <quorvantix/platform/audio/speaker_synth.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/speaker.h>

namespace qx {

namespace {

// Beside one buffer and the synthesiser's look-ahead, the lag leaves this much for the page's
// callback coming late or early.
constexpr Micros kLagMargin = 20'000;
// Beyond this the samples' time is set again instead of nudged (after a stall, say).
constexpr Micros kResyncAfter = 80'000;
// The part of the remaining timing error taken out at each buffer.
constexpr double kNudge = 0.05;

struct Playback {
  explicit Playback(int sample_rate) : synth(sample_rate) {}
  audio::SpeakerSynth synth;
  Micros lag = 0;
  double shift = 0;  // clock time of sample 0, in microseconds
  bool started = false;
  std::vector<std::int16_t> samples;
  std::vector<float> out;
};

std::deque<SpeakerChange> queue;
std::optional<Playback> playback;
bool attached = false;

bool asleep = false;

EM_JS(void, qx_js_audio_wake, (), { Module.qxAudioWake(); });

class WebAudioSink final : public SpeakerSink {
 public:
  void OnChange(Micros at, double hz) override {
    if (!playback) return;
    queue.push_back({at, hz});
    if (asleep) {
      asleep = false;
      qx_js_audio_wake();
    }
  }
};

}  // namespace

void AttachWebAudio(Machine& machine) {
  queue.clear();
  machine.speaker().AddSink(std::make_unique<WebAudioSink>());
  attached = true;
}

void StartWebAudio(int sample_rate, int buffer_samples) {
  playback.emplace(sample_rate);
  playback->lag =
      Micros{buffer_samples + audio::SpeakerSynth::kLookahead} * 1'000'000 / sample_rate +
      kLagMargin;
  queue.clear();
  // The tone sounding now goes on from here.
  if (attached && Machine::Booted()) {
    Machine& m = Machine::Current();
    queue.push_back({m.clock().Now(), m.speaker().Current()});
  }
}

void StopWebAudio() {
  playback.reset();
  queue.clear();
  asleep = false;
}

void SleepWebAudio() {
  asleep = playback.has_value();
}

std::span<const float> RenderWebAudio(int count) {
  if (!playback || count <= 0) return {};
  Playback& p = *playback;
  const auto n = static_cast<std::size_t>(count);
  p.samples.resize(n);
  p.out.resize(n);
  const double rate = p.synth.SampleRate();
  const Micros now = Machine::Booted() ? Machine::Current().clock().Now() : 0;
  const double start = static_cast<double>(p.synth.Rendered()) * 1e6 / rate + p.shift;
  const double error = static_cast<double>(now - p.lag) - start;
  p.shift += !p.started || std::abs(error) > kResyncAfter ? error : error * kNudge;
  p.started = true;
  const double horizon =
      static_cast<double>(p.synth.Rendered() + count + audio::SpeakerSynth::kLookahead) * 1e6 /
          rate +
      p.shift;
  while (!queue.empty() && static_cast<double>(queue.front().at) < horizon) {
    const SpeakerChange c = queue.front();
    queue.pop_front();
    p.synth.Change(static_cast<Micros>(std::llround(static_cast<double>(c.at) - p.shift)), c.hz);
  }
  p.synth.Render(p.samples);
  for (std::size_t i = 0; i < n; ++i) p.out[i] = static_cast<float>(p.samples[i]) / 32768.0f;
  return p.out;
}

}  // namespace qx
