// The sixteen colours of the PC's text attributes by name, for the Fg and Bg of SetColorsN,
// FastWrite, WindowFrame and the rest: foregrounds 0-15, backgrounds 0-7 (8-15 set the
// attribute's bit 7, blink or, after Bright, a bright background).
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

inline constexpr std::int16_t kBlack = 0;
inline constexpr std::int16_t kBlue = 1;
inline constexpr std::int16_t kGreen = 2;
inline constexpr std::int16_t kCyan = 3;
inline constexpr std::int16_t kRed = 4;
inline constexpr std::int16_t kMagenta = 5;
inline constexpr std::int16_t kBrown = 6;
inline constexpr std::int16_t kLightGray = 7;
inline constexpr std::int16_t kDarkGray = 8;
inline constexpr std::int16_t kLightBlue = 9;
inline constexpr std::int16_t kLightGreen = 10;
inline constexpr std::int16_t kLightCyan = 11;
inline constexpr std::int16_t kLightRed = 12;
inline constexpr std::int16_t kLightMagenta = 13;
inline constexpr std::int16_t kYellow = 14;
inline constexpr std::int16_t kWhite = 15;

}  // namespace qx
