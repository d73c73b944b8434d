// The blink of a PC screen: blinking text shows for one half period and hides for the next,
// the cursor likewise at twice the pace, both counted from the clock's zero. Every front end
// and recording reads the phase at a clock time here, so that they all blink together.
#pragma once

#include <optional>

#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// Which half of each blink period is showing: blinking text and the cursor blink apart.
struct BlinkPhase {
  bool text_on = true;
  bool cursor_on = true;
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// How a screen blinks: the half periods of its blinking text and of its cursor, 0 for a part
// that does not blink (no blinking cell, no cursor shown), whose phase is always on.
struct BlinkPace {
  Micros text_half = 0;
  Micros cursor_half = 0;

  bool Blinks() const { return text_half > 0 || cursor_half > 0; }
  // The same screen with only its text blinking (a front end that leaves the cursor to a
  // terminal).
  BlinkPace TextOnly() const { return {text_half, 0}; }
  BlinkPhase PhaseAt(Micros t) const;
  // The first clock time after `t` at which a phase changes; nothing when nothing blinks.
  std::optional<Micros> NextChangeAfter(Micros t) const;
  friend bool operator==(const BlinkPace&, const BlinkPace&) = default;
};

// Whether the view shows a cursor that blinks: a text screen with video on and the cursor on.
bool CursorBlinks(const DisplayView& view);
BlinkPace BlinkPaceOf(const DisplayView& view);
// The phase of `view` at clock time `t`.
inline BlinkPhase BlinkPhaseAt(const DisplayView& view, Micros t) {
  return BlinkPaceOf(view).PhaseAt(t);
}

}  // namespace qx
