/*
 * Each wait and the run's end pass through one Show, which makes the recorder on first use and
 * from then on hands it the display with the run's time.
 */
#include <quorvantix/frontends/web/web_gif_watcher.h>

#include <string>

#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

void WebGifWatcher::Show(const RunView& run, int key_wait) {
  const DisplayView view = run.Display();
  const TextLayout layout = LayoutFor(view);
  if (!gif_) {
    const CanvasSize size = GifCanvasFor(run.Adapter(), layout.Width(), layout.Height());
    std::string error;  // none: the file is in memory
    gif_ = GifRecorder::Create("quorvantix-run.gif", size.width, size.height, 1, error);
    // Nothing is kept on failure, so the next call tries again.
    if (!gif_) return;
  }
  gif_->Show(view, layout, run.Now(), key_wait);
}

void WebGifWatcher::BeforeWait(const RunView& run, WaitKind, Micros) {
  Show(run, 0);
}

void WebGifWatcher::KeyWait(const RunView& run, int number) {
  Show(run, number);
}

void WebGifWatcher::RunEnded(const RunView& run, int) {
  Show(run, 0);
  // The last screen goes in before the recorder is finished.
  if (gif_) gif_->Finish(run.Now());
}

}  // namespace qx
