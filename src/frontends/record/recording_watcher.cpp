/*
 * Opens the recording on the first callback from the wait loop and passes the display on at each
 * later one.
 */
#include <quorvantix/frontends/record/recording_watcher.h>

#include <quorvantix/platform/output_files.h>

namespace qx {

RunRecording* RecordingWatcher::Open(const RunView& run) {
  if (!tried_) {
    // Set before the attempt, so that a failed opening is noted once and later callbacks find null
    // and do nothing.
    tried_ = true;
    std::filesystem::path failed;
    std::string error;
    recording_ = RunRecording::Open(options_, run, failed, error);
    if (!recording_) NoteWriteFailure(failed.string(), error);
  }
  return recording_.get();
}

void RecordingWatcher::BeforeWait(const RunView& run, WaitKind, Micros) {
  if (RunRecording* r = Open(run)) r->Show(run, 0);
}

void RecordingWatcher::KeyWait(const RunView& run, int number) {
  if (RunRecording* r = Open(run)) r->Show(run, number);
}

void RecordingWatcher::RunEnded(const RunView& run, int) {
  if (RunRecording* r = Open(run)) r->End(run);
}

}  // namespace qx
