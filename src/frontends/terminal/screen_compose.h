// Builds the terminal's picture of the emulated display: the PC screen centred in the
// terminal, colours from the attribute bytes (the colour or monochrome adapter's meaning of
// them), blinking text on its timer or bright backgrounds, nothing while video is disabled,
// and a message instead when the terminal is too small to hold the screen. Graphics modes are
// drawn with half blocks, the picture scaled to the terminal.
#pragma once

#include <quorvantix/frontends/terminal/term_frame.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// Blinking text is shown for one half period and hidden for the next.
inline bool BlinkVisible(Micros now, Micros half_period) {
  return (now / half_period) % 2 == 0;
}

// Where the PC screen's top-left cell lies in the terminal.
struct ScreenPlace {
  unsigned left = 0, top = 0;
  bool fits = false;
};
ScreenPlace PlaceScreen(const DisplayView& view, unsigned term_cols, unsigned term_rows);

// `graphics_notice`: graphics modes are drawn with half blocks because the terminal shows no
// images; the bottom row says so, and how to see them fully.
TermFrame ComposeFrame(const DisplayView& view, unsigned term_cols, unsigned term_rows,
                       bool blink_visible, bool graphics_notice = false);

}  // namespace qx
