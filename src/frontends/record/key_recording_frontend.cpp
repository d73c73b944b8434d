#include "frontends/record/key_recording_frontend.h"

#include "platform/output_files.h"

namespace qx {

KeyRecordingFrontend::KeyRecordingFrontend(std::unique_ptr<Frontend> inner,
                                           std::filesystem::path script,
                                           std::function<Micros()> clock)
    : inner_(std::move(inner)), script_(std::move(script)), clock_(std::move(clock)) {
  for (auto& watcher : inner_->TakeWatchers()) Watch(std::move(watcher));
}

void KeyRecordingFrontend::Start(const DisplayView& view) {
  inner_->Start(view);
  WriteWholeFile(script_, recorder_.Script());
}

void KeyRecordingFrontend::Stop(const DisplayView& view, int exit_code) {
  inner_->Stop(view, exit_code);
  WriteWholeFile(script_, recorder_.Script());
}

FrontendInput KeyRecordingFrontend::TakeInput(const InputRequest& request) {
  FrontendInput in = inner_->TakeInput(request);
  if (in.keys.empty()) return in;
  const Micros now = clock_();
  for (std::size_t i = 0; i < in.keys.size(); ++i) {
    // Only the first key answers the wait: the others come while the program has one to read.
    recorder_.Add(in.keys[i].key, in.keys[i].num_lock, now, request.key_wait != 0 && i == 0);
  }
  WriteWholeFile(script_, recorder_.Script());
  return in;
}

}  // namespace qx
