// The live-audio speaker sink: the program's thread queues the speaker's changes; SDL's audio
// thread takes those that are due and renders them with the clocked synthesiser, a fixed lag
// behind the clock.
#include <quorvantix/frontends/sdl/sdl_audio.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include <quorvantix/platform/audio/clocked_synth.h>

namespace qx {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Samples per device buffer: 256 at 44.1 kHz is 5.8 ms.
constexpr Uint16 kBufferSamples = 256;
// Beside one buffer and the synthesiser's look-ahead, the lag leaves this much for the audio
// thread waking late or early.
constexpr Micros kLagMargin = 3000;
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
    synth_.emplace(have.freq, have.samples, kLagMargin);
    lag_ = synth_->Lag();
    due_.reserve(4096);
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
    const double horizon = synth_->Begin(MachineNow(), out.size());
    due_.clear();
    {
      const std::lock_guard lock(mutex_);
      while (!queue_.empty() && static_cast<double>(queue_.front().at) < horizon) {
        due_.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    for (const SpeakerChange& c : due_) synth_->Change(c);
    synth_->Render(out);
    played_until_.store(synth_->PlayedUntil());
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

  // The audio thread's own (made once the device's rate and buffer are known).
  std::optional<audio::ClockedSynth> synth_;
  std::vector<SpeakerChange> due_;
  std::atomic<Micros> played_until_{0};
};

}  // namespace

std::unique_ptr<SpeakerSink> OpenSdlAudio(const Clock& clock) {
  if (clock.IsVirtual()) return nullptr;
  auto sink = std::make_unique<LiveAudioSink>(clock.Now());
  if (!sink->Open()) return nullptr;
  return sink;
}

}  // namespace qx
