// Builds the band-limited step table once, on first use.
#include <quorvantix/platform/audio/step_table.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace qx::audio {

namespace {

// Kaiser window shape: beta 8 gives about 80 dB of stop-band attenuation.
constexpr double kKaiserBeta = 8.0;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < 1e-17 * sum) break;
  }
  return sum;
}

// The windowed-sinc impulse at x samples from its centre (zero outside the half width).
double Impulse(double x) {
  const double h = kStepHalfWidth;
  if (std::abs(x) >= h) return 0;
  const double w = 2 * kStepCutoff;
  const double arg = std::numbers::pi * w * x;
  const double sinc = x == 0 ? 1.0 : std::sin(arg) / arg;
  const double r = x / h;
  const double window = BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / BesselI0(kKaiserBeta);
  return w * sinc * window;
}

std::vector<double> BuildTable() {
  // The step S(x) = integral of the impulse from -h to x, on a grid of 1/kStepPhases samples
  // (Simpson's rule on 8 sub-intervals per grid step).
  const int h = kStepHalfWidth;
  const int points = 2 * h * kStepPhases + 1;
  const double dx = 1.0 / kStepPhases;
  std::vector<double> step(points);
  double sum = 0;
  step[0] = 0;
  for (int m = 1; m < points; ++m) {
    const double a = -h + (m - 1) * dx;
    constexpr int kSub = 8;
    const double hs = dx / kSub;
    double s = Impulse(a) + Impulse(a + dx);
    for (int j = 1; j < kSub; ++j) s += (j % 2 ? 4 : 2) * Impulse(a + j * hs);
    sum += s * hs / 3;
    step[m] = sum;
  }
  // S at x, for x on the grid; 0 before the impulse, the total after it.
  auto S = [&](int grid) {
    if (grid <= 0) return 0.0;
    if (grid >= points - 1) return step[points - 1];
    return step[grid];
  };

  std::vector<double> table(static_cast<std::size_t>(kStepPhases + 1) * kStepTaps);
  for (int phase = 0; phase <= kStepPhases; ++phase) {
    double* row = &table[static_cast<std::size_t>(phase) * kStepTaps];
    double total = 0;
    for (int k = 0; k < kStepTaps; ++k) {
      // Sample i0 - h + 1 + k lies (k - h + 1) - phase/kStepPhases after the step.
      const int x = (k - h + 1) * kStepPhases - phase + h * kStepPhases;
      row[k] = S(x) - S(x - kStepPhases);
      total += row[k];
    }
    for (int k = 0; k < kStepTaps; ++k) row[k] /= total;
  }
  return table;
}

}  // namespace

std::span<const double> StepRow(int phase) {
  static const std::vector<double> table = BuildTable();
  return {table.data() + static_cast<std::size_t>(phase) * kStepTaps,
          static_cast<std::size_t>(kStepTaps)};
}

}  // namespace qx::audio
