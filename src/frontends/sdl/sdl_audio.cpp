// The live-audio speaker sink: the program's thread queues the speaker's changes; SDL's audio
// thread takes those that are due and renders them with the speaker synthesiser, a fixed lag
// behind the clock, which it follows by nudging the time its samples stand for.
#include <quorvantix/frontends/sdl/sdl_audio.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

#include <quorvantix/platform/audio/speaker_synth.h>
#include <quorvantix/platform/machine.h>

namespace qx {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Samples per device buffer: 256 at 44.1 kHz is 5.8 ms.
constexpr Uint16 kBufferSamples = 256;
// Beside one buffer and the synthesiser's look-ahead, the lag leaves this much for the audio
// thread waking late or early.
constexpr Micros kLagMargin = 3000;
// Beyond this the samples' time is set again instead of nudged (after a stall, say).
constexpr Micros kResyncAfter = 40'000;
// The part of the remaining timing error taken out at each buffer.
constexpr double kNudge = 0.05;
// How long the end of the run waits for the last sounds to reach the device.
constexpr auto kMaxDrain = std::chrono::milliseconds(300);

// Audio back ends report a missing device on the standard error stream themselves; a program
// that then runs silently has nothing to tell, so the stream is muted while the device opens.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

class LiveAudioSink final : public SpeakerSink {
 public:
  explicit LiveAudioSink(Micros machine_now)
      : anchor_machine_(machine_now), anchor_steady_(SteadyClock::now()) {}
  ~LiveAudioSink() override { Close(); }

  bool Open() {
    QuietStderr quiet;
    // SDL's audio brings up its event loop, which would take SIGINT and SIGTERM as a quit
    // request that nobody reads; they end the run as they end any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = audio::kDefaultSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &LiveAudioSink::Callback;
    want.userdata = this;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    synth_ = audio::SpeakerSynth(have.freq);
    due_.reserve(4096);
    const Micros buffer = Micros{have.samples} * 1'000'000 / have.freq;
    lag_ = buffer + (Micros{audio::SpeakerSynth::kLookahead} * 1'000'000 / have.freq) + kLagMargin;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void OnChange(Micros at, double hz) override {
    const std::lock_guard lock(mutex_);
    queue_.push_back({at, hz});
  }

  // Lets the last changes play out before the device closes.
  void Finish(Micros at) override {
    if (device_ == 0) return;
    const auto give_up = SteadyClock::now() + kMaxDrain;
    while (played_until_.load() < at + lag_ && SteadyClock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Close();
  }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
    static_cast<LiveAudioSink*>(self)->Fill(
        std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2));
  }

  Micros MachineNow() const {
    return anchor_machine_ + std::chrono::duration_cast<std::chrono::microseconds>(
                                 SteadyClock::now() - anchor_steady_)
                                 .count();
  }

  // The audio thread: renders out.size() samples that stand for the clock time lag_ ago.
  void Fill(std::span<std::int16_t> out) {
    const double rate = synth_.SampleRate();
    const double start = static_cast<double>(synth_.Rendered()) * 1e6 / rate + shift_;
    const double error = static_cast<double>(MachineNow() - lag_) - start;
    shift_ += !started_ || std::abs(error) > kResyncAfter ? error : error * kNudge;
    started_ = true;

    const double horizon =
        static_cast<double>(synth_.Rendered() + static_cast<std::int64_t>(out.size()) +
                            audio::SpeakerSynth::kLookahead) *
            1e6 / rate +
        shift_;
    due_.clear();
    {
      const std::lock_guard lock(mutex_);
      while (!queue_.empty() && static_cast<double>(queue_.front().at) < horizon) {
        due_.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    for (const SpeakerChange& c : due_)
      synth_.Change(static_cast<Micros>(std::llround(static_cast<double>(c.at) - shift_)), c.hz);
    synth_.Render(out);
    played_until_.store(
        static_cast<Micros>(static_cast<double>(synth_.Rendered()) * 1e6 / rate + shift_));
  }

  void Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const Micros anchor_machine_;
  const SteadyClock::time_point anchor_steady_;
  SDL_AudioDeviceID device_ = 0;
  Micros lag_ = 0;

  std::mutex mutex_;
  std::deque<SpeakerChange> queue_;

  // The audio thread's own.
  audio::SpeakerSynth synth_;
  double shift_ = 0;  // clock time of sample 0, in microseconds
  bool started_ = false;
  std::vector<SpeakerChange> due_;
  std::atomic<Micros> played_until_{0};
};

}  // namespace

bool AttachLiveAudio(Machine& machine) {
  if (machine.clock().IsVirtual()) return false;
  auto sink = std::make_unique<LiveAudioSink>(machine.clock().Now());
  if (!sink->Open()) return false;
  machine.speaker().AddSink(std::move(sink));
  return true;
}

}  // namespace qx
