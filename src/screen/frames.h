// Framed boxes: the table of six frame types, DrawFrame, and WindowFrame with a centred title
// and a blanked interior. Coordinates are absolute screen positions from (1, 1); frames are
// drawn in the current colours TextFg/TextBg.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qx {

// The ten characters of a frame type, clockwise from the upper-left corner, then the brackets
// WindowFrame puts around a title (code page 437).
using FrameChars = std::array<char, 10>;
enum FramePart : std::uint8_t {
  kFrameUpperLeft,
  kFrameTop,
  kFrameUpperRight,
  kFrameRight,
  kFrameLowerRight,
  kFrameBottom,
  kFrameLowerLeft,
  kFrameLeft,
  kFrameTitleLeft,
  kFrameTitleRight,
};

inline constexpr std::size_t kFrameTypes = 6;
// Type 0 blanks, 1 single lines, 2 solid blocks, 3 double lines, 4 double horizontal and
// single vertical, 5 single horizontal and double vertical. A program may change it. A type
// above 5 draws as type 0: the box, its title and interior in place, with blank edges.
extern std::array<FrameChars, kFrameTypes> FrameTable;

// Corners beyond the screen are pulled onto it; a frame wholly off the screen draws nothing.
// The lower-right corner is copied into video memory, so a frame round the whole screen does
// not scroll it.
void DrawFrame(std::uint8_t type, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2);
// The frame, a title of at most 80 characters centred in its top edge between the type's
// brackets (in the frame's background on its foreground without intensity), and blanks inside.
// A frame less than three columns wide has no room for the brackets and shows no title.
void WindowFrame(std::uint8_t type, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                 std::int16_t y2, std::string_view title);

}  // namespace qx
