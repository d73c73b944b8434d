// The PC speaker as a timeline: every change of what it sounds (a tone of some frequency, or
// silence) is stamped with clock time and handed to the sinks (trace file, WAV, live audio).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>

namespace QUORVANTIX_API qx {

class SpeakerSink {
 public:
  virtual ~SpeakerSink() = default;
  // At `at`, the speaker starts sounding `hz` (0: silent).
  virtual void OnChange(Micros at, double hz) = 0;
  // The run ends at `at`; flush what is buffered.
  virtual void Finish(Micros at) { (void)at; }
};

struct SpeakerChange {
  Micros at;
  double hz;
};

class Speaker {
 public:
  void AddSink(std::unique_ptr<SpeakerSink> sink) { sinks_.push_back(std::move(sink)); }
  // Called by the timer/gate device whenever its output may have changed.
  void Set(Micros at, double hz);
  double Current() const { return current_; }
  // Tests ask for every change to be kept; a running program keeps none, since the sinks take
  // each change as it comes and a log of them would grow with every sound played.
  void KeepHistory(bool keep);
  // Every change since KeepHistory(true).
  const std::vector<SpeakerChange>& History() const { return history_; }
  void Finish(Micros at);

 private:
  double current_ = 0;
  bool keep_history_ = false;
  std::vector<SpeakerChange> history_;
  std::vector<std::unique_ptr<SpeakerSink>> sinks_;
};

}  // namespace qx
