// Turns the speaker's timeline (a tone of some frequency, or silence, from a clock time on) into
// 16-bit samples: the square wave is built from band-limited steps, then passes a DC blocker
// and a gentle low-pass, so it neither aliases nor clicks.
//
// Where this differs from the timer chip, on purpose: a new pitch while the speaker sounds takes
// effect when the half-wave in progress ends (what the chip does for a new count), also when the
// program re-sent the control word, so glides stay smooth; the wave swings evenly round zero
// and silence is zero, so starting and stopping a tone gives no thump; a tone above half the
// sample rate has nothing in the band the output carries and is rendered as its mean, silence.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <quorvantix/platform/clock.h>

namespace qx::audio {

inline constexpr int kDefaultSampleRate = 44100;
// Peak of the wave's level, as a fraction of full scale (the low-pass rings a little above it).
inline constexpr double kWaveAmplitude = 0.3;

class SpeakerSynth {
 public:
  explicit SpeakerSynth(int sample_rate = kDefaultSampleRate);

  int SampleRate() const { return rate_; }
  // Samples rendered so far; sample n stands for clock time n / rate.
  std::int64_t Rendered() const { return rendered_; }
  // Render needs every change up to this many samples past the end of what it renders.
  static constexpr int kLookahead = 32;

  // From clock time `at` on the speaker sounds `hz` (0 or less: silent). Changes come in time
  // order; one that comes too late for what has been rendered takes effect as early as it can.
  void Change(Micros at, double hz);
  // Renders the next out.size() samples.
  void Render(std::span<std::int16_t> out);

  // The fractional sample position of clock time `at`.
  double PositionOf(Micros at) const { return static_cast<double>(at) * rate_ / 1e6; }

 private:
  void AddStep(double pos, double delta);
  // Adds the wave's own edges that lie before `pos`.
  void EdgesBefore(double pos);
  double& Acc(std::int64_t n) { return acc_[static_cast<std::size_t>(n) & mask_]; }
  void Grow(std::int64_t last);

  int rate_;
  double ultrasonic_hz_;
  // Step increments waiting to be summed, a ring indexed by sample number from rendered_ on.
  std::vector<double> acc_;
  std::size_t mask_;
  std::int64_t rendered_ = 0;
  double horizon_ = 0;  // the wave's edges before this position are in acc_

  // The wave: its level (+1, -1, or 0 when silent or above the audible band), the position of
  // its next edge and the half period that follows that edge, both in samples.
  enum class Wave { kSilent, kSquare, kMean };
  Wave wave_ = Wave::kSilent;
  double level_ = 0;
  double next_edge_ = 0;
  double half_ = 0;  // 0: the next edge ends the square wave (the new pitch is too high)

  // Output stages.
  double sum_ = 0;
  double dc_in_ = 0, dc_out_ = 0, dc_pole_;
  double lp_ = 0, lp_gain_;
};

}  // namespace qx::audio
