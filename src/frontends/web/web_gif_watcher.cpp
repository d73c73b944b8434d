#include <quorvantix/frontends/web/web_gif_watcher.h>

#include <string>

#include <quorvantix/frontends/record/run_recording.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/machine.h>

namespace qx {

void WebGifWatcher::Show(const Machine& m, int key_wait) {
  const DisplayView view = ViewDisplay(m);
  const TextLayout layout = MachineLayout(m, view);
  if (!gif_) {
    const CanvasSize size = GifCanvasFor(m.adapter(), layout.Width(), layout.Height());
    std::string error;  // none: the file is in memory
    gif_ = GifRecorder::Create("quorvantix-run.gif", size.width, size.height, 1, error);
    if (!gif_) return;
  }
  gif_->Show(view, layout, m.clock().Now(), key_wait);
}

void WebGifWatcher::BeforeWait(Machine& m, WaitKind, Micros) {
  Show(m, 0);
}

void WebGifWatcher::KeyWait(Machine& m, int number) {
  Show(m, number);
}

void WebGifWatcher::RunEnded(Machine& m, int) {
  Show(m, 0);
  if (gif_) gif_->Finish(m.clock().Now());
}

}  // namespace qx
