// The speaker synthesiser driven by a sound device's callbacks: each buffer it renders stands
// for the clock time a fixed lag ago, and the time its samples stand for follows the clock,
// nudged a little at each buffer (the device's pace and the clock's never agree exactly) and set
// again after a stall. Live audio sinks (the window's SDL device, the page's audio) share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <quorvantix/platform/audio/speaker_synth.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/speaker.h>

namespace qx::audio {

class ClockedSynth {
 public:
  // Beyond this the samples' time is set again instead of nudged (after a stall, say).
  static constexpr Micros kResyncAfter = 80'000;
  // The part of the remaining timing error taken out at each buffer.
  static constexpr double kNudge = 0.05;

  // `buffer_samples`: the device's buffer; `margin`: how late or early its callback may come.
  ClockedSynth(int sample_rate, int buffer_samples, Micros margin);

  // How far behind the clock the samples play.
  Micros Lag() const { return lag_; }

  // Starts a buffer of `count` samples at clock time `now`: aligns the samples' time with
  // `now - Lag()` and gives the clock time before which every change is needed.
  double Begin(Micros now, std::size_t count);
  // A change of the speaker, at clock time, for the buffer begun.
  void Change(const SpeakerChange& c);
  // Renders the buffer begun.
  void Render(std::span<std::int16_t> out);

  // The clock time up to which samples have been rendered.
  Micros PlayedUntil() const;
  // The clock time sample 0 stands for, in microseconds.
  double Shift() const { return shift_; }

 private:
  double SampleTime(std::int64_t sample) const;

  SpeakerSynth synth_;
  Micros lag_;
  double shift_ = 0;
  bool started_ = false;
};

}  // namespace qx::audio
