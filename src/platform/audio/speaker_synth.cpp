#include <quorvantix/platform/audio/speaker_synth.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <quorvantix/platform/audio/step_table.h>

namespace qx::audio {

namespace {

static_assert(SpeakerSynth::kLookahead == kStepHalfWidth);

// The DC blocker's corner: low enough to leave even the lowest tones alone, it only bleeds off
// the offset a run of short pulses leaves, so the output always comes back to zero.
constexpr double kDcCornerHz = 1.0;
// The low-pass that takes the edge off the square wave, as a small speaker does.
constexpr double kLowPassHz = 12000.0;

}  // namespace

SpeakerSynth::SpeakerSynth(int sample_rate)
    : rate_(sample_rate),
      ultrasonic_hz_(sample_rate / 2.0),
      acc_(1024, 0.0),
      mask_(acc_.size() - 1),
      dc_pole_(std::exp(-2 * std::numbers::pi * kDcCornerHz / sample_rate)),
      lp_gain_(1 - std::exp(-2 * std::numbers::pi * kLowPassHz / sample_rate)) {
  // The step table is built here, once, rather than at the first step, which may come on an
  // audio thread that must not stall.
  (void)StepRow(0);
}

void SpeakerSynth::Grow(std::int64_t last) {
  std::size_t size = acc_.size();
  while (static_cast<std::int64_t>(size) <= last - rendered_) size *= 2;
  if (size == acc_.size()) return;
  std::vector<double> bigger(size, 0.0);
  const std::size_t mask = size - 1;
  for (std::int64_t n = rendered_; n < rendered_ + static_cast<std::int64_t>(acc_.size()); ++n)
    bigger[static_cast<std::size_t>(n) & mask] = Acc(n);
  acc_ = std::move(bigger);
  mask_ = mask;
}

void SpeakerSynth::AddStep(double pos, double delta) {
  if (delta == 0) return;
  const double floor_pos = std::floor(pos);
  const auto i0 = static_cast<std::int64_t>(floor_pos);
  const double frac = (pos - floor_pos) * kStepPhases;
  int phase = static_cast<int>(frac);
  if (phase >= kStepPhases) phase = kStepPhases - 1;
  const double w = frac - phase;
  const std::span<const double> a = StepRow(phase), b = StepRow(phase + 1);
  const std::int64_t first = i0 - kStepHalfWidth + 1;
  Grow(first + kStepTaps - 1);
  for (int k = 0; k < kStepTaps; ++k) {
    const double d = delta * (a[k] + w * (b[k] - a[k]));
    // The ringing before a step at the very start belongs to samples that never were: it goes
    // straight into the running sum, so the level still comes out right.
    if (first + k < rendered_) {
      sum_ += d;
    } else {
      Acc(first + k) += d;
    }
  }
}

void SpeakerSynth::EdgesBefore(double pos) {
  if (pos <= horizon_) return;
  horizon_ = pos;
  while (wave_ == Wave::kSquare && next_edge_ < pos) {
    if (half_ == 0) {
      AddStep(next_edge_, -level_);
      level_ = 0;
      wave_ = Wave::kMean;
      break;
    }
    AddStep(next_edge_, -2 * level_);
    level_ = -level_;
    next_edge_ += half_;
  }
}

void SpeakerSynth::Change(Micros at, double hz) {
  // The wave's edges up to the horizon are in place already (and Render moves the horizon
  // past the samples it gives), so a change that comes later than that takes effect there.
  const double pos = std::max(PositionOf(at), horizon_);
  EdgesBefore(pos);

  if (hz <= 0) {
    AddStep(pos, -level_);
    level_ = 0;
    wave_ = Wave::kSilent;
    return;
  }
  const bool audible = hz < ultrasonic_hz_;
  const double half = audible ? rate_ / (2 * hz) : 0;
  if (wave_ == Wave::kSquare) {
    half_ = half;  // after the half-wave in progress
    return;
  }
  if (!audible) {
    wave_ = Wave::kMean;
    return;
  }
  // A tone out of silence starts on a rising edge.
  AddStep(pos, 1 - level_);
  level_ = 1;
  wave_ = Wave::kSquare;
  half_ = half;
  next_edge_ = pos + half;
}

void SpeakerSynth::Render(std::span<std::int16_t> out) {
  const auto n = static_cast<std::int64_t>(out.size());
  EdgesBefore(static_cast<double>(rendered_ + n - 1 + kStepHalfWidth));
  constexpr double kScale = kWaveAmplitude * 32767.0;
  for (std::int64_t i = 0; i < n; ++i) {
    double& a = Acc(rendered_ + i);
    sum_ += a;
    a = 0;
    // DC blocker, then the one-pole low-pass.
    dc_out_ = sum_ - dc_in_ + dc_pole_ * dc_out_;
    dc_in_ = sum_;
    lp_ += lp_gain_ * (dc_out_ - lp_);
    const double v = std::clamp(std::round(lp_ * kScale), -32768.0, 32767.0);
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
  }
  rendered_ += n;
}

}  // namespace qx::audio
