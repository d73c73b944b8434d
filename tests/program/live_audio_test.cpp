// Live audio through SDL's audio device: SDL's file-writing driver stands in for a sound card,
// so what the device was given can be read back. Without a device the program stays quiet.
#ifdef QX_HAVE_SDL2

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>

#include <quorvantix/frontends/frontend_factory.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/sdl/sdl_audio.h>
#include <quorvantix/platform/audio/speaker_synth.h>
#include <quorvantix/platform/console.h>
#include "support/audio_analysis.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

constexpr double kPeak = audio::kWaveAmplitude * 32767;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Long enough to tell a tone's pitch, far less than any tone the test plays.
constexpr std::size_t kLongEnoughToHear = 44100 * 20 / 1000;

// Where the sound going on at `from` ends: the first sample from which 5 ms stay silent (a tone
// crosses zero far more often), or the end of the samples.
std::size_t QuietFrom(std::span<const std::int16_t> x, std::size_t from) {
  constexpr std::size_t kQuietRun = 44100 * 5 / 1000;
  std::size_t quiet = 0;
  for (std::size_t i = from; i < x.size(); ++i) {
    quiet = std::abs(static_cast<double>(x[i])) < 0.01 * kPeak ? quiet + 1 : 0;
    if (quiet == kQuietRun) return i + 1 - kQuietRun;
  }
  return x.size();
}

MachineConfig RealTime() {
  MachineConfig c;
  c.virtual_clock = false;
  return c;
}

TEST(LiveAudioTest, PlaysTheSpeakerOnTheAudioDeviceAsItHappens) {
  const std::string raw =
      (std::filesystem::temp_directory_path() / ("qx-live-" + std::to_string(getpid()) + ".raw"))
          .string();
  const ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw),
      pace("SDL_DISKAUDIODELAY", "6");
  // Heard as a front end's registration has it heard: the machine opens the sink it names.
  auto front = std::make_unique<HeadlessFrontend>();
  front->HearThrough(OpenSdlAudio);
  Machine& m = Machine::Boot(RealTime(), std::move(front));
  Delay(300);  // the audio thread is under way
  Sound(1250);
  Delay(151);
  NoSound();
  Delay(100);
  Sound(3100);
  Delay(101);
  NoSound();
  Delay(50);
  m.speaker().Finish(m.clock().Now());
  const std::vector<std::int16_t> x = ReadRaw(raw);
  std::filesystem::remove(raw);

  // The file driver keeps time only roughly, the more so on a busy machine: it sleeps whole
  // milliseconds per buffer of 5.8 ms and now and then much longer, and the samples' time
  // follows the device's pace. So what is asserted is what was heard and in which order (how
  // the samples keep the clock's time is the synthesiser's own test): silence, the first tone
  // at its pitch, silence, the second at its pitch, and silence to the end. The pitches are
  // exact.
  const Span first = SpanAbove(x, kPeak / 2, 0, x.size());
  ASSERT_GT(first.start, 0) << "nothing was heard";
  const auto one_start = static_cast<std::size_t>(first.start);
  const std::size_t one_end = QuietFrom(x, one_start);
  ASSERT_GT(one_end - one_start, kLongEnoughToHear) << "the first tone was only a click";
  EXPECT_NEAR(CrossingFrequency(x, one_start + 100, one_end - 100, 44100), 1250, 3);

  const Span second = SpanAbove(x, kPeak / 2, one_end, x.size());
  ASSERT_GT(second.start, 0) << "the second tone was not heard";
  const auto two_start = static_cast<std::size_t>(second.start);
  const std::size_t two_end = QuietFrom(x, two_start);
  ASSERT_GT(two_end - two_start, kLongEnoughToHear) << "the second tone was only a click";
  EXPECT_NEAR(CrossingFrequency(x, two_start + 100, two_end - 100, 44100), 3100, 6);

  EXPECT_LT(SpanAbove(x, kPeak / 2, two_end, x.size()).start, 0) << "a sound after the last";
  // The run's end waited for the last sounds to reach the device.
  EXPECT_GT(static_cast<double>(x.size() - two_end) / 44100, 0.015);
}

TEST(LiveAudioTest, VirtualTimeHasNoLiveAudio) {
  Machine& m = BootHeadless();
  EXPECT_EQ(OpenSdlAudio(m.clock()), nullptr);
}

// Every registered front end is heard on the device in real time, as the program's runs were
// before the front ends chose their sinks (a headless run is the one the test can make), and
// none in virtual time.
TEST(LiveAudioTest, TheRegistrysFrontEndIsHeardOnTheDeviceInRealTime) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  FrontendOptions options;
  options.name = "headless";
  std::string error;
  auto front = MakeFrontend(options, error);
  ASSERT_TRUE(front) << error;
  EXPECT_NE(front->OpenAudio(Clock(false)), nullptr);
  EXPECT_EQ(front->OpenAudio(Clock(true)), nullptr);
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    EXPECT_EQ(r.audio, &OpenSdlAudio) << r.entry().name;
  }
}

// Whether or not this machine has a sound card, attaching says nothing on the error stream.
TEST(LiveAudioTest, ADeviceThatIsNotThereIsNotReported) {
  Machine& m = BootHeadless(RealTime());
  ::testing::internal::CaptureStderr();
  std::unique_ptr<SpeakerSink> sink = OpenSdlAudio(m.clock());
  const bool attached = sink != nullptr;
  if (sink) m.speaker().AddSink(std::move(sink));
  Sound(440);
  Delay(20);
  NoSound();
  m.speaker().Finish(m.clock().Now());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "") << (attached ? "with" : "without") << " a device";
}

}  // namespace
}  // namespace qx::test

#endif  // QX_HAVE_SDL2
