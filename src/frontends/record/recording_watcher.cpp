#include <quorvantix/frontends/record/recording_watcher.h>

#include <quorvantix/platform/output_files.h>

namespace qx {

RunRecording* RecordingWatcher::Open(const Machine& m) {
  if (!tried_) {
    tried_ = true;
    std::filesystem::path failed;
    std::string error;
    recording_ = RunRecording::Open(options_, m, failed, error);
    if (!recording_) NoteWriteFailure(failed.string(), error);
  }
  return recording_.get();
}

void RecordingWatcher::BeforeWait(Machine& m, WaitKind, Micros) {
  if (RunRecording* r = Open(m)) r->Show(m, 0);
}

void RecordingWatcher::KeyWait(Machine& m, int number) {
  if (RunRecording* r = Open(m)) r->Show(m, number);
}

void RecordingWatcher::RunEnded(Machine& m, int) {
  if (RunRecording* r = Open(m)) r->End(m);
}

}  // namespace qx
