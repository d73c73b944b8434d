// The dumps of the screen a run writes at every key wait (screen_dumps.h): the text dump (a header
// line with the mode, size and cursor, the characters as UTF-8, an empty line, the attributes
// in hex) and, in a graphics mode, a PNG of the picture. In a BIOS graphics mode the text dump
// holds the mode's character grid read back from the picture (RunView::ScreenText).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/run_view.h>

namespace qx {

// `text` is the screen's text for `view` (RunView::ScreenText).
std::string ScreenDump(const DisplayView& view, std::span<const std::uint8_t> text);
std::string ScreenDump(const RunView& run);
// The PNG file of the picture, or an empty string in a text mode.
std::string PictureDump(const DisplayView& view);

}  // namespace qx
