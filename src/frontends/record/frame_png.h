// Pictures of the screen as PNG files: the window front end's raster of the display (text
// screens in the adapter's font and palette, graphics modes from their picture), with the
// colours gathered into a palette image.
#pragma once

#include <string>

#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// The PNG file of `frame`; empty when it has more than 256 colours (no raster picture has).
std::string EncodeFramePng(const Frame& frame);

// The display as the window shows it in the visible half of the blinks (blinking text and the
// cursor shown).
std::string ScreenPng(const DisplayView& view, const TextLayout& layout);

}  // namespace qx
