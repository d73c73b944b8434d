/*
 * Ties the synth's sample count to a microsecond clock through one offset, shift_, which Begin
 * corrects and Change subtracts to turn clock times into synth times.
 */
#include <quorvantix/platform/audio/clocked_synth.h>

#include <cmath>

namespace qx::audio {

ClockedSynth::ClockedSynth(int sample_rate, int buffer_samples, Micros margin)
    : synth_(sample_rate),
      lag_(Micros{buffer_samples + SpeakerSynth::kLookahead} * 1'000'000 / sample_rate + margin) {}

double ClockedSynth::SampleTime(std::int64_t sample) const {
  // At 48000 Hz, sample 480 lies 10000 microseconds after shift_.
  return static_cast<double>(sample) * 1e6 / synth_.SampleRate() + shift_;
}

double ClockedSynth::Begin(Micros now, std::size_t count) {
  const double error = static_cast<double>(now - lag_) - SampleTime(synth_.Rendered());
  // The first call or a large error takes the whole correction at once; smaller errors are scaled
  // by kNudge.
  shift_ += !started_ || std::abs(error) > kResyncAfter ? error : error * kNudge;
  started_ = true;
  return SampleTime(synth_.Rendered() + static_cast<std::int64_t>(count) +
                    SpeakerSynth::kLookahead);
}

void ClockedSynth::Change(const SpeakerChange& c) {
  synth_.Change(static_cast<Micros>(std::llround(static_cast<double>(c.at) - shift_)), c.hz);
}

void ClockedSynth::Render(std::span<std::int16_t> out) {
  synth_.Render(out);
}

Micros ClockedSynth::PlayedUntil() const {
  return static_cast<Micros>(SampleTime(synth_.Rendered()));
}

}  // namespace qx::audio
