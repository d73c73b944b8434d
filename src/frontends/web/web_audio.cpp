#include <quorvantix/frontends/web/web_audio.h>

#include <emscripten.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <quorvantix/platform/audio/clocked_synth.h>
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
// runs; the queue, the clock and what sounds are the run's, started afresh when a run opens its
// sink.
struct WebAudioState {
  std::deque<SpeakerChange> queue;  // the speaker's changes the player has not yet played
  std::optional<Playback> playback;
  const Clock* machine_clock = nullptr;  // while a sink is attached
  double sounding = 0;                   // what the speaker sounds now
  bool asleep = false;  // the page's player stopped asking; the next change wakes it
};
WebAudioState g_web_audio;
std::deque<SpeakerChange>& queue = g_web_audio.queue;
std::optional<Playback>& playback = g_web_audio.playback;
const Clock*& machine_clock = g_web_audio.machine_clock;
double& sounding = g_web_audio.sounding;
bool& asleep = g_web_audio.asleep;

EM_JS(void, qx_js_audio_wake, (), { Module.qxAudioWake(); });

class WebAudioSink final : public SpeakerSink {
 public:
  explicit WebAudioSink(const Clock& c) {
    queue.clear();
    machine_clock = &c;
    sounding = 0;
  }
  ~WebAudioSink() override { machine_clock = nullptr; }
  WebAudioSink(const WebAudioSink&) = delete;
  WebAudioSink& operator=(const WebAudioSink&) = delete;

  void OnChange(Micros at, double hz) override {
    sounding = hz;
    if (!playback) return;
    queue.push_back({at, hz});
    if (asleep) {
      asleep = false;
      qx_js_audio_wake();
    }
  }
};

}  // namespace

std::unique_ptr<SpeakerSink> MakeWebAudioSink(const Clock& clock) {
  return std::make_unique<WebAudioSink>(clock);
}

void StartWebAudio(int sample_rate, int buffer_samples) {
  playback.emplace(sample_rate, buffer_samples);
  queue.clear();
  // The tone sounding now goes on from here.
  if (machine_clock) queue.push_back({machine_clock->Now(), sounding});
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
  const Micros now = machine_clock ? machine_clock->Now() : 0;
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
