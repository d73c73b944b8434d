// When the raster front ends draw and show the display, and what they draw of it.
#include <quorvantix/frontends/raster/raster_presenter.h>

#include <algorithm>

#include <quorvantix/frontends/raster/text_raster.h>

namespace qx {

RasterShow RasterPresenter::Present(const DisplayView& view, int key_wait, Micros now) {
  // The program waits for a key: its screen is shown whole, no frame held back.
  const bool new_key_wait = key_wait != 0 && key_wait != shown_for_key_wait_;
  if (key_wait != 0) shown_for_key_wait_ = key_wait;
  return Look(view, new_key_wait, now);
}

RasterShow RasterPresenter::Look(const DisplayView& view, bool force, Micros now) {
  // A phase of the blink matters only while something on the screen blinks.
  pace_ = BlinkPaceOf(view);
  const BlinkPhase phase = pace_.PhaseAt(now);
  const bool same_screen = drawn_.Matches(view) && phase.text_on == drawn_phase_.text_on;
  const bool changed = !same_screen || phase.cursor_on != drawn_phase_.cursor_on;
  if (!changed && !held_ && !force) return {};
  if (!force && last_show_ && now - *last_show_ < kRasterFrameInterval) {
    held_ = true;  // shown when the frame interval has passed
    return {};
  }
  RasterShow show;
  if (changed || frame_.pixels.empty()) show = Draw(view, phase, same_screen);
  show.show = true;
  last_show_ = now;
  held_ = false;
  return show;
}

RasterShow RasterPresenter::Draw(const DisplayView& view, BlinkPhase phase, bool same_screen) {
  RasterShow show;
  const TextLayout layout = LayoutFor(view);
  if (same_screen && !frame_.pixels.empty()) {
    RenderCursorCell(view, layout, phase, frame_);  // only the cursor blinked
    const unsigned top = view.cursor_row * layout.font.height;
    show.end_row = std::min(top + layout.font.height, frame_.height);
    show.first_row = std::min(top, show.end_row);
  } else {
    RenderDisplay(view, layout, phase, frame_);
    drawn_.Take(view);
    show.end_row = frame_.height;
  }
  drawn_phase_ = phase;
  return show;
}

std::optional<Micros> RasterPresenter::NextChange(Micros now) const {
  std::optional<Micros> next;
  if (const auto blink = pace_.NextChangeAfter(now)) next = *blink - now;
  if (held_) {
    const Micros due =
        last_show_ ? std::max<Micros>(0, *last_show_ + kRasterFrameInterval - now) : 0;
    next = next ? std::min(*next, due) : due;
  }
  return next;
}

}  // namespace qx
