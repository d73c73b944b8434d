// An animated GIF of a run as the PC screen showed it, drawn by the window front end's raster
// (screen_canvas.h). Each picture is shown from the clock time the screen took it until the next
// one, its delay carried in whole centiseconds from the start of the run so that the delays add
// up to the run's clock. Only the pixels that changed are written, the rest left transparent
// over the picture before; blinking text and the cursor blink at the adapter's rate.
//
// Players show a delay below 2 cs as a tenth of a second, so no picture is given less: one
// shown for a shorter time is left out, except the pictures of the key waits, which are kept
// (the next ones come later by as much). Each of those carries the comment "key wait N", so that
// a bug report can say which wait a picture is, and a test can find it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <quorvantix/frontends/record/gif_file.h>
#include <quorvantix/frontends/record/screen_canvas.h>
#include <quorvantix/platform/clock.h>

namespace qx {

inline constexpr unsigned kMinGifDelay = 2;

struct AdapterTraits;

// The size of the pictures of a recording on `adapter`: the text screen's raster of
// `text_width` x `text_height`, made large enough that every graphics mode of the adapter
// (and the Hercules card's 720 x 348) shows at its own size, as the window draws it.
struct CanvasSize {
  unsigned width = 0, height = 0;
};
CanvasSize GifCanvasFor(const AdapterTraits& adapter, unsigned text_width, unsigned text_height);

class GifRecorder {
 public:
  // A recording whose pictures are `width` x `height` raster pixels, each written as `scale` x
  // `scale` pixels. Nullptr with `error` when the file cannot be created.
  static std::unique_ptr<GifRecorder> Create(const std::filesystem::path& path, unsigned width,
                                             unsigned height, unsigned scale, std::string& error);
  GifRecorder(std::unique_ptr<GifFile> file, std::filesystem::path path, unsigned width,
              unsigned height, unsigned scale);

  // From clock time `now` on the display shows `view`; `key_wait` is the number of the key
  // wait the program has begun (0 when it is not waiting for a key).
  void Show(const DisplayView& view, const TextLayout& layout, Micros now, int key_wait);
  // The run ended at `now`: the last picture gets its delay and the file is finished. False
  // when a write failed (error() says why; it is noted as the run's write failure).
  bool Finish(Micros now);
  const std::string& error() const { return file_->error(); }

  std::size_t images() const { return images_; }

 private:
  struct Picture {
    ViewCopy view;
    TextLayout layout;
    BlinkPhase phase;
    std::vector<int> key_waits;
  };
  void BlinkUntil(Micros now);
  void Offer(Picture picture, Micros at);
  // Draws `picture`, to be shown for `delay` centiseconds.
  void Draw(const Picture& picture, unsigned delay);
  void WriteHeld();

  std::unique_ptr<GifFile> file_;
  std::filesystem::path path_;
  unsigned scale_;
  ScreenCanvas canvas_;
  Frame shown_;  // what a player shows after the images written so far
  // The display as last shown, for the pictures of its blinks.
  std::optional<Picture> current_;
  Micros current_since_ = 0;
  // The picture last offered: its time on the screen is not known yet.
  std::optional<Picture> open_;
  long open_start_ = 0;  // centiseconds
  // The image last drawn, written when its delay is known (a picture that changes nothing
  // adds its time to it).
  std::optional<GifImage> held_;
  std::size_t images_ = 0;
};

}  // namespace qx
