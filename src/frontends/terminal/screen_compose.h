// Builds the terminal's picture of the emulated display: the PC screen centred in the
// terminal, colours from the attribute bytes (the colour or monochrome adapter's meaning of
// them), blinking text on its timer or bright backgrounds, nothing while video is disabled,
// and a message instead when the terminal is too small to hold the screen. Graphics modes are
// drawn as a mosaic of block characters, the picture scaled to the terminal.
#pragma once

#include <span>
#include <string_view>

#include <quorvantix/frontends/terminal/mosaic.h>
#include <quorvantix/frontends/terminal/term_frame.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// Where the PC screen's top-left cell lies in the terminal.
struct ScreenPlace {
  unsigned left = 0, top = 0;
  bool fits = false;
};
ScreenPlace PlaceScreen(const DisplayView& view, unsigned term_cols, unsigned term_rows);

// `graphics`: how a graphics mode is drawn.
TermFrame ComposeFrame(const DisplayView& view, unsigned term_cols, unsigned term_rows,
                       bool blink_visible, const MosaicLook& graphics = {});

// For the bottom row while graphics modes are drawn as a mosaic for want of images: that the
// terminal shows them at low resolution, and how to see them fully; the longest first.
std::span<const std::string_view> LowResolutionNotice();

}  // namespace qx
