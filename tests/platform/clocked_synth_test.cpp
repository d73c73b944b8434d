// The clocked synthesiser under a simulated device: callbacks on time, late, early, after a
// stall, and a speaker change landing on the sample its clock time stands for.
#include <quorvantix/platform/audio/clocked_synth.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

namespace qx::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 256;
constexpr Micros kMargin = 3000;
// One buffer's worth of clock time.
constexpr double kBufferMicros = kBuffer * 1e6 / kRate;

// A device calling back for a buffer at the clock times it is given.
class Device {
 public:
  ClockedSynth synth{kRate, kBuffer, kMargin};
  std::deque<SpeakerChange> queue;  // the speaker's changes not yet taken
  std::vector<std::int16_t> samples;

  // One callback at clock time `now`: the changes due are taken, the buffer rendered.
  void Callback(double now) {
    const double horizon = synth.Begin(static_cast<Micros>(std::llround(now)), kBuffer);
    while (!queue.empty() && static_cast<double>(queue.front().at) < horizon) {
      synth.Change(queue.front());
      queue.pop_front();
    }
    std::vector<std::int16_t> out(kBuffer);
    synth.Render(out);
    samples.insert(samples.end(), out.begin(), out.end());
  }
};

TEST(ClockedSynthTest, SamplesStandForTheClockALagAgo) {
  Device d;
  double now = 5'000'000;
  d.Callback(now);
  EXPECT_NEAR(d.synth.Shift(), now - static_cast<double>(d.synth.Lag()), 1.0);
  // Lag: one buffer, the look-ahead and the margin.
  EXPECT_EQ(d.synth.Lag(),
            Micros{kBuffer + SpeakerSynth::kLookahead} * 1'000'000 / kRate + kMargin);
  const double shift = d.synth.Shift();
  for (int i = 0; i < 100; ++i) d.Callback(now += kBufferMicros);
  EXPECT_NEAR(d.synth.Shift(), shift, 1.0) << "a device on time needs no correction";
}

// A callback late or early by less than the resync bound is taken out a little at a time, so
// the wave never jumps; after a stall the samples' time is set again at once.
TEST(ClockedSynthTest, TimingErrorsAreNudgedOutAndStallsResynced) {
  struct Case {
    const char* name;
    double jump;  // how far the clock moves beyond one buffer, once
    bool resynced;
  };
  for (const Case& c : {Case{"clock ahead", 10'000, false}, Case{"clock behind", -10'000, false},
                        Case{"stall", 200'000, true}}) {
    SCOPED_TRACE(c.name);
    Device d;
    double now = 1'000'000;
    for (int i = 0; i < 10; ++i) d.Callback(now += kBufferMicros);
    const double before = d.synth.Shift();
    d.Callback(now += kBufferMicros + c.jump);
    const double moved = d.synth.Shift() - before;
    if (c.resynced) {
      EXPECT_NEAR(moved, c.jump, 1.0);
    } else {
      // A small step the right way: the wave bends, it does not jump.
      EXPECT_GT(moved * c.jump, 0.0);
      EXPECT_LT(std::abs(moved), std::abs(c.jump) * 0.1);
    }
    for (int i = 0; i < 100; ++i) d.Callback(now += kBufferMicros);
    EXPECT_LT(std::abs(d.synth.Shift() - before - c.jump), std::abs(c.jump) * 0.01 + 1.0)
        << "the error is gone after a hundred buffers";
  }
}

TEST(ClockedSynthTest, AChangeSoundsAtTheSampleItsClockTimeStandsFor) {
  Device d;
  double now = 2'000'000;
  d.Callback(now);
  const double shift = d.synth.Shift();
  // A tone from a clock time in the third buffer to come.
  const auto at = static_cast<Micros>(shift + 2.5 * kBufferMicros + 1000);
  d.queue.push_back({at, 880});
  for (int i = 0; i < 8; ++i) d.Callback(now += kBufferMicros);
  EXPECT_TRUE(d.queue.empty());
  const double expected = (static_cast<double>(at) - shift) * kRate / 1e6;
  std::size_t first = 0;
  while (first < d.samples.size() && std::abs(d.samples[first]) < 0.1 * kWaveAmplitude * 32767)
    ++first;
  ASSERT_LT(first, d.samples.size()) << "the tone sounds";
  EXPECT_NEAR(static_cast<double>(first), expected, 4.0);
}

}  // namespace
}  // namespace qx::audio
