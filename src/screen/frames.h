// Framed boxes: the table of six frame types, DrawFrame, and WindowFrame with a centred title
// and a blanked interior. Coordinates are absolute screen positions from (1, 1); frames are
// drawn in the current colours TextFg/TextBg.
#pragma once

#include <cstdint>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/screen/frame_chars.h>
#include <quorvantix/screen/screen_globals.h>

namespace QUORVANTIX_API qx {

// The frame characters of each type are in FrameTable (screen_globals.h).

/// Corners beyond the screen are pulled onto it; a frame wholly off the screen draws nothing.
/// The lower-right corner is copied into video memory, so a frame round the whole screen does
/// not scroll it.
void DrawFrame(std::uint8_t type, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2);
/// The frame, a title of at most 80 characters centred in its top edge between the type's
/// brackets (in the frame's background on its foreground without intensity), and blanks inside.
/// A frame less than three columns wide has no room for the brackets and shows no title.
void WindowFrame(std::uint8_t type, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                 std::int16_t y2, std::string_view title);

}  // namespace qx
