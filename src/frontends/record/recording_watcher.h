// The run's recordings (--gif, --cast) as a watcher of the wait loop: shown the display before
// every wait and at every key wait, finished when the run ends, whichever front end shows the
// run. The files are opened at the first wait, when the machine's display is known; one that
// cannot be opened then is noted as the run's write failure.
#pragma once

#include <memory>

#include <quorvantix/frontends/record/run_recording.h>
#include <quorvantix/platform/wait_observer.h>

namespace qx {

class RecordingWatcher final : public WaitObserver {
 public:
  explicit RecordingWatcher(RecordingOptions options) : options_(std::move(options)) {}

  void BeforeWait(const RunView& run, WaitKind kind, Micros until) override;
  void KeyWait(const RunView& run, int number) override;
  void RunEnded(const RunView& run, int exit_code) override;

 private:
  RunRecording* Open(const RunView& run);

  RecordingOptions options_;
  std::unique_ptr<RunRecording> recording_;
  bool tried_ = false;
};

}  // namespace qx
