#include <quorvantix/frontends/web/web_audio.h>

#include <emscripten.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <quorvantix/platform/audio/clocked_synth.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/speaker.h>

namespace qx {

namespace {

// Beside one buffer and the synthesiser's look-ahead, the lag leaves this much for the page's
// callback coming late or early (it runs on the page's own thread, between its other work).
constexpr Micros kLagMargin = 20'000;

struct Playback {
  Playback(int sample_rate, int buffer_samples) : synth(sample_rate, buffer_samples, kLagMargin) {}
  audio::ClockedSynth synth;
  std::vector<std::int16_t> samples;
  std::vector<float> out;
};

// The page's audio in one record: the player lives as long as the page's audio does, across
// runs; the queue and `attached` are the run's, started afresh when a run attaches its speaker.
struct WebAudioState {
  std::deque<SpeakerChange> queue;  // the speaker's changes the player has not yet played
  std::optional<Playback> playback;
  bool attached = false;  // a run's speaker feeds the queue
  bool asleep = false;    // the page's player stopped asking; the next change wakes it
};
WebAudioState g_web_audio;
std::deque<SpeakerChange>& queue = g_web_audio.queue;
std::optional<Playback>& playback = g_web_audio.playback;
bool& attached = g_web_audio.attached;
bool& asleep = g_web_audio.asleep;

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
  playback.emplace(sample_rate, buffer_samples);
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
  const Micros now = Machine::Booted() ? Machine::Current().clock().Now() : 0;
  const double horizon = p.synth.Begin(now, n);
  while (!queue.empty() && static_cast<double>(queue.front().at) < horizon) {
    p.synth.Change(queue.front());
    queue.pop_front();
  }
  p.synth.Render(p.samples);
  for (std::size_t i = 0; i < n; ++i) p.out[i] = static_cast<float>(p.samples[i]) / 32768.0f;
  return p.out;
}

}  // namespace qx
