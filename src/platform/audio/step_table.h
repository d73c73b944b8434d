// The band-limited step: a unit step passed through a Kaiser-windowed sinc low-pass, tabulated
// as per-sample increments for 256 sub-sample positions of the step.
#pragma once

#include <span>

namespace qx::audio {

// The step spreads over this many samples on each side of its position.
inline constexpr int kStepHalfWidth = 32;
inline constexpr int kStepTaps = 2 * kStepHalfWidth;
inline constexpr int kStepPhases = 256;
// Cut-off of the low-pass as a fraction of the sample rate (19.4 kHz at 44.1 kHz). With the
// window used the response is down 80 dB by half the sample rate, so nothing folds back.
inline constexpr double kStepCutoff = 0.44;

// Row `phase` (0..kStepPhases) holds the increments of a unit step that lies `phase` /
// kStepPhases of a sample after sample i0: tap k (0..kStepTaps-1) belongs to sample
// i0 - kStepHalfWidth + 1 + k. Each row sums to exactly 1, so a running sum of the increments
// settles on the step's height and never drifts.
std::span<const double> StepRow(int phase);

}  // namespace qx::audio
