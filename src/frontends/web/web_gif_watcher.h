// The page's GIF of the run as a watcher of the wait loop: the native GIF recorder shown the
// display before every wait and at every key wait, finished when the run ends, its file kept in
// memory (web_gif_file.h). Only the GIF: the page has no use for the other recordings, whose
// code would only make the program larger.
#pragma once

#include <memory>

#include <quorvantix/frontends/record/gif_recorder.h>
#include <quorvantix/platform/wait_observer.h>

namespace qx {

class WebGifWatcher final : public WaitObserver {
 public:
  void BeforeWait(const RunView& run, WaitKind kind, Micros until) override;
  void KeyWait(const RunView& run, int number) override;
  void RunEnded(const RunView& run, int exit_code) override;

 private:
  // The display to the recorder, made at the first wait when the run's display is known.
  void Show(const RunView& run, int key_wait);

  std::unique_ptr<GifRecorder> gif_;
};

}  // namespace qx
