// The blink phase of a screen at a clock time.
#include <quorvantix/frontends/raster/blink_phase.h>

#include <algorithm>

namespace qx {

namespace {

bool OnAt(Micros half, Micros t) {
  return half <= 0 || (t / half) % 2 == 0;
}

}  // namespace

BlinkPhase BlinkPace::PhaseAt(Micros t) const {
  return {OnAt(text_half, t), OnAt(cursor_half, t)};
}

std::optional<Micros> BlinkPace::NextChangeAfter(Micros t) const {
  std::optional<Micros> next;
  for (const Micros half : {text_half, cursor_half}) {
    if (half <= 0) continue;
    const Micros at = (t / half + 1) * half;
    next = next ? std::min(*next, at) : at;
  }
  return next;
}

bool CursorBlinks(const DisplayView& view) {
  return !view.cursor_hidden && view.video_enabled && !view.graphics;
}

BlinkPace BlinkPaceOf(const DisplayView& view) {
  return {HasBlinkingCells(view) ? TextBlinkHalf(view) : 0,
          CursorBlinks(view) ? CursorBlinkHalf(view) : 0};
}

}  // namespace qx
