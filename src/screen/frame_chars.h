// The characters of the frame types and the table a program starts with.
#pragma once

#include <quorvantix/export.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace QUORVANTIX_API qx {

/// The ten characters of a frame type, clockwise from the upper-left corner, then the brackets
/// WindowFrame puts around a title (code page 437).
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
using FrameTypes = std::array<FrameChars, kFrameTypes>;

/// The frame characters written as one string.
constexpr FrameChars FrameCharsOf(const char (&s)[11]) {
  FrameChars c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = s[i];
  return c;
}

/// Type 0 blanks, 1 single lines, 2 solid blocks, 3 double lines, 4 double horizontal and
/// single vertical, 5 single horizontal and double vertical.
inline constexpr FrameTypes kStartFrameTable{{
    FrameCharsOf("          "),
    FrameCharsOf("\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3\xB4\xC3"),
    FrameCharsOf("\xDC\xDB\xDC\xDB\xDF\xDB\xDF\xDB\xDD\xDE"),
    FrameCharsOf("\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA\xB9\xCC"),
    FrameCharsOf("\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3\xB9\xCC"),
    FrameCharsOf("\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA\xB4\xC3"),
}};

}  // namespace qx
