// The presenting shared by the raster front ends (the window, the web page). At each look of
// the wait loop it decides whether the display is drawn into the frame and shown: at once at
// the first look of a key wait, else at most once a frame interval (a change that comes sooner
// is held back, and shown when the interval has passed); it draws the screen in its blink phase
// at the look's time, only the cursor's cell when the cursor's blink is all that changed, and
// says which rows of the frame were drawn anew. The front end is a sink that shows those rows.
#pragma once

#include <optional>

#include <quorvantix/frontends/raster/blink_phase.h>
#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

inline constexpr Micros kRasterFrameInterval = 16'667;  // at most 60 pictures a second

// What a look asks of the sink.
struct RasterShow {
  bool show = false;  // show the frame now
  // The rows of the frame drawn anew since it was last shown; the others are as they were.
  unsigned first_row = 0, end_row = 0;
  friend bool operator==(const RasterShow&, const RasterShow&) = default;
};

class RasterPresenter {
 public:
  // A look at `view` at time `now` (microseconds on the front end's own clock, which the blink
  // counts from), `key_wait` as Frontend::Present has it.
  RasterShow Present(const DisplayView& view, int key_wait, Micros now);
  // Drawn if it changed and shown, whatever the pace: the start, the end, a screenshot.
  RasterShow ShowNow(const DisplayView& view, Micros now) { return Look(view, true, now); }
  // The sink lost its picture (a window exposed or resized): it is shown at the next look.
  void Invalidate() { held_ = true; }
  // Microseconds from `now` until the picture changes by itself (the next blink of the screen
  // last looked at) or a frame held back is due; nothing when neither.
  std::optional<Micros> NextChange(Micros now) const;
  // The picture as last drawn, at the emulated display's own size.
  const Frame& frame() const { return frame_; }

 private:
  RasterShow Look(const DisplayView& view, bool force, Micros now);
  // Draws what changed since the picture last drawn; the rows drawn.
  RasterShow Draw(const DisplayView& view, BlinkPhase phase, bool same_screen);

  Frame frame_;
  DisplaySnapshot drawn_;   // what the frame was drawn from
  BlinkPhase drawn_phase_;  // and in which phase
  BlinkPace pace_;          // of the screen last looked at
  std::optional<Micros> last_show_;
  bool held_ = true;            // to be shown at the next chance
  int shown_for_key_wait_ = 0;  // the key wait whose screen was shown at once
};

}  // namespace qx
