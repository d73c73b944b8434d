// The speaker rendered as sound: WAV files of known tone sequences read back, the band-limited
// synthesis kept free of aliasing, tones above what 44.1 kHz carries, Zoink as a sweep.
#include <gtest/gtest.h>

#include <filesystem>

#include <quorvantix/platform/audio/speaker_synth.h>
#include <quorvantix/platform/audio/wav_sink.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/sound/effects.h>
#include "support/audio_analysis.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

constexpr int kRate = 44100;
constexpr double kPeak = audio::kWaveAmplitude * 32767;

std::size_t At(double ms) {
  return static_cast<std::size_t>(ms * kRate / 1000);
}

class WavTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    path_ = (std::filesystem::temp_directory_path() /
             ("qx-wav-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav"))
                .string();
    auto sink = MakeWavSink(path_);
    ASSERT_NE(sink, nullptr);
    machine().speaker().AddSink(std::move(sink));
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Ends the run and reads the file back.
  WavFile Finish() {
    machine().speaker().Finish(machine().clock().Now());
    auto wav = ReadWav(path_);
    EXPECT_TRUE(wav.has_value());
    return wav.value_or(WavFile{});
  }

  std::string path_;
};

struct TonePlan {
  unsigned hz;
  unsigned on_ms, off_ms;
};

// Lengths chosen so that no tone stops right on an edge of its square wave.
constexpr TonePlan kPlan[] = {{450, 105, 100}, {1250, 151, 50}, {2250, 101, 1500}};

TEST_F(WavTest, ToneSequenceReadsBackWithItsPitchesLengthsAndSilences) {
  for (const TonePlan& t : kPlan) {
    Sound(t.hz);
    Delay(t.on_ms);
    NoSound();
    Delay(t.off_ms);
  }
  const WavFile wav = Finish();
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.rate, kRate);
  EXPECT_EQ(wav.bits, 16);
  // The whole run: 105 + 100 + 151 + 50 + 101 + 1500 ms.
  ASSERT_EQ(wav.samples.size(), std::lround(2.007 * kRate));
  const std::span<const std::int16_t> x = wav.samples;

  // Silence: the first tone starts at once; between tones only the 1 ms that a step's
  // ringing takes at either end is not silent (what the DC blocker still lets go is tiny).
  double t = 0;
  for (const TonePlan& tone : kPlan) {
    SCOPED_TRACE(tone.hz);
    const double on = t, off = t + tone.on_ms;
    const Span s = SpanAbove(x, kPeak / 2, on > 0 ? At(on - 1) : 0, At(off + 1));
    EXPECT_NEAR(s.start, on * kRate / 1000, 1.0);
    EXPECT_NEAR(s.end, off * kRate / 1000, 1.0);
    EXPECT_NEAR(s.end - s.start, tone.on_ms * kRate / 1000.0, 1.0);
    EXPECT_NEAR(CrossingFrequency(x, At(on + 2), At(off - 2), kRate), tone.hz, tone.hz * 0.001);
    EXPECT_LE(Peak(x, At(off + 1), At(off + tone.off_ms - 1)), 0.01 * kPeak);
    t = off + tone.off_ms;
  }
  // Once the last tone has faded, the file is exactly silent.
  EXPECT_EQ(Peak(x, x.size() - At(500), x.size()), 0);
}

TEST_F(WavTest, ThirtyKilohertzIsSilentAndFoldsBackNowhere) {
  Sound(1000);
  Delay(100);
  NoSound();
  Delay(20);
  Sound(30000);
  Delay(200);
  Sound(1000);  // straight out of the inaudible tone and back in without a break
  Delay(100);
  Sound(30000);
  Delay(200);
  NoSound();
  const WavFile wav = Finish();
  const std::span<const std::int16_t> x = wav.samples;
  ASSERT_EQ(x.size(), At(620));
  const double tone = Amplitude(x, At(10), At(90), kRate, 1000);
  EXPECT_GT(tone, kPeak);  // a square wave's fundamental is 4/pi of its level
  for (double from : {120.0, 420.0}) {
    // After the step that ends the audible wave: no aliased 14100 Hz, hardly anything at all.
    EXPECT_LT(Peak(x, At(from + 2), At(from + 199)), 0.01 * kPeak);
    EXPECT_LT(Amplitude(x, At(from + 2), At(from + 199), kRate, 44100 - 30000), tone * 1e-4);
  }
  EXPECT_NEAR(CrossingFrequency(x, At(322), At(418), kRate), 1000, 1);
}

TEST_F(WavTest, ZoinkIsARisingSweepOfATenthOfASecond) {
  Zoink();
  Delay(100);
  const WavFile wav = Finish();
  const std::span<const std::int16_t> x = wav.samples;
  const double early = CrossingFrequency(x, At(2), At(20), kRate);
  const double middle = CrossingFrequency(x, At(50), At(70), kRate);
  const double late = CrossingFrequency(x, At(88), At(94), kRate);
  EXPECT_NEAR(early, 300, 30);
  EXPECT_GT(middle, 1.5 * early);
  EXPECT_GT(late, 3 * middle);
  const Span s = SpanAbove(x, kPeak / 2, 0, x.size());
  EXPECT_NEAR(s.end / kRate, 0.097, 0.003);  // the last pitch below 22 kHz is at 96.9 ms
  EXPECT_LT(Peak(x, At(99), x.size()), 0.01 * kPeak);
}

// The synthesiser alone: square waves whose harmonics lie above half the sample rate.
TEST(SpeakerSynthTest, HarmonicsAboveHalfTheSampleRateDoNotFoldBack) {
  struct Case {
    double hz;
    std::vector<double> aliases;  // where harmonics 3, 5, 7 ... would fold to
  };
  const Case cases[] = {{7000, {44100 - 35000, 49000 - 44100, 63000 - 44100}},
                        {15000, {45000 - 44100, 88200 - 75000}},
                        {4100, {4100.0 * 11 - 44100, 4100.0 * 13 - 44100, 88200 - 4100.0 * 19}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    audio::SpeakerSynth synth;
    synth.Change(0, c.hz);
    std::vector<std::int16_t> x(kRate / 2);
    synth.Render(x);
    const double fundamental = Amplitude(x, 1000, x.size(), kRate, c.hz);
    EXPECT_GT(fundamental, 0.5 * kPeak);
    for (double alias : c.aliases) {
      SCOPED_TRACE(alias);
      EXPECT_LT(Amplitude(x, 1000, x.size(), kRate, alias), fundamental * 1e-3);
    }
  }
}

TEST(SpeakerSynthTest, RendersSampleForSampleTheSameInAnyBlockSizes) {
  auto render = [](std::size_t block) {
    audio::SpeakerSynth synth;
    std::vector<std::int16_t> all, part(block);
    const std::pair<Micros, double> changes[] = {{1000, 440},    {31'000, 0},     {40'000, 19},
                                                 {90'000, 5000}, {90'003, 30000}, {120'000, 0}};
    for (const auto& [at, hz] : changes) {
      while (synth.Rendered() + static_cast<std::int64_t>(block) + audio::SpeakerSynth::kLookahead <
             static_cast<std::int64_t>(synth.PositionOf(at))) {
        synth.Render(part);
        all.insert(all.end(), part.begin(), part.end());
      }
      synth.Change(at, hz);
    }
    while (all.size() < 8000) {
      synth.Render(part);
      all.insert(all.end(), part.begin(), part.end());
    }
    all.resize(8000);
    return all;
  };
  const auto reference = render(1);
  EXPECT_EQ(render(64), reference);
  EXPECT_EQ(render(1000), reference);
  EXPECT_GT(Peak(reference, 0, reference.size()), kPeak);
}

}  // namespace
}  // namespace qx::test
