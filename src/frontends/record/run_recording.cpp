#include <quorvantix/frontends/record/run_recording.h>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/machine.h>

namespace qx {

TextLayout MachineLayout(const Machine& m, const DisplayView& view) {
  return LayoutFor(view, m.adapter(), m.memory().Read16(bda::kBase + bda::kCharHeight));
}

std::unique_ptr<RunRecording> RunRecording::Open(const RecordingOptions& options, const Machine& m,
                                                 std::filesystem::path& failed,
                                                 std::string& error) {
  auto r = std::make_unique<RunRecording>();
  if (options.gif) {
    const TextLayout layout = MachineLayout(m, ViewDisplay(m));
    const CanvasSize size = GifCanvasFor(m.adapter(), layout.Width(), layout.Height());
    r->gif_ = GifRecorder::Create(*options.gif, size.width, size.height, options.gif_scale, error);
    if (!r->gif_) {
      failed = *options.gif;
      return nullptr;
    }
  }
  if (options.cast) {
    r->cast_ = CastRecorder::Create(*options.cast, options.cast_colors, options.cast_rows, error);
    if (!r->cast_) {
      failed = *options.cast;
      return nullptr;
    }
  }
  return r;
}

void RunRecording::Show(const Machine& m, int key_wait) {
  const DisplayView view = ViewDisplay(m);
  const Micros now = m.clock().Now();
  if (gif_) gif_->Show(view, MachineLayout(m, view), now, key_wait);
  if (cast_) cast_->Show(view, now, key_wait);
}

bool RunRecording::End(const Machine& m) {
  Show(m, 0);
  const Micros now = m.clock().Now();
  bool ok = true;
  if (gif_) ok = gif_->Finish(now) && ok;
  if (cast_) ok = cast_->Finish(now) && ok;
  return ok;
}

}  // namespace qx
