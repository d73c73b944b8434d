/*
 * Opens the recorders asked for, then feeds both the same display and clock time. A recorder that
 * was not asked for stays null and is skipped throughout. Open comes first, Show any number of
 * times, and End last.
 */
#include <quorvantix/frontends/record/run_recording.h>

#include <ctime>

namespace qx {

std::unique_ptr<RunRecording> RunRecording::Open(const RecordingOptions& options,
                                                 const RunView& run, std::filesystem::path& failed,
                                                 std::string& error) {
  auto r = std::make_unique<RunRecording>();
  if (options.gif) {
    // The screen now; a file that cannot grow later takes the largest the adapter shows.
    const DisplayView view = run.Display();
    CanvasSize size = PictureSize(view, LayoutFor(view));
    if (!GifFile::CanGrowAt(*options.gif))
      size = GifCanvasFor(run.Adapter(), size.width, size.height);
    r->gif_ = GifRecorder::Create(*options.gif, size.width, size.height, options.gif_scale, error);
    if (!r->gif_) {
      failed = *options.gif;
      // Dropping `r` here also drops what was opened; a recording is handed out only with every
      // file that was asked for.
      return nullptr;
    }
  }
  if (options.cast) {
    const CastInfo info{options.cast_title, static_cast<std::int64_t>(std::time(nullptr)),
                        options.cast_idle_limit};
    r->cast_ =
        CastRecorder::Create(*options.cast, options.cast_colors, options.cast_rows, error, info);
    if (!r->cast_) {
      failed = *options.cast;
      return nullptr;
    }
  }
  return r;
}

void RunRecording::Show(const RunView& run, int key_wait) {
  const DisplayView view = run.Display();
  const Micros now = run.Now();
  if (gif_) gif_->Show(view, LayoutFor(view), now, key_wait);
  if (cast_) cast_->Show(view, now, key_wait);
  // The program may wait here for ever: what was recorded is in the files.
  if (key_wait != 0 && gif_) gif_->Flush();
}

bool RunRecording::End(const RunView& run) {
  // The final screen must reach the recorders before Finish, which closes the last picture's time.
  // Key wait 0 marks it as no key wait.
  Show(run, 0);
  const Micros now = run.Now();
  bool ok = true;
  // Finish stands left of &&, so the cast is still finished when the GIF has failed.
  if (gif_) ok = gif_->Finish(now) && ok;
  if (cast_) ok = cast_->Finish(now) && ok;
  return ok;
}

}  // namespace qx
