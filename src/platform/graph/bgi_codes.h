// The numbers of the BGI graphics library: its results, its drivers and their modes, its fonts
// and text directions.
#pragma once

namespace qx::bgi {
// Results (GraphResult).
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grFontNotFound = -8;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;
// Drivers and their modes.
inline constexpr int kDetect = 0;
inline constexpr int kCga = 1;
inline constexpr int kEga = 3;
inline constexpr int kVga = 9;
inline constexpr int kCgaC0 = 0;   // 320 x 200, light green, light red, yellow
inline constexpr int kCgaC1 = 1;   // 320 x 200, light cyan, light magenta, white
inline constexpr int kCgaC2 = 2;   // 320 x 200, green, red, brown
inline constexpr int kCgaC3 = 3;   // 320 x 200, cyan, magenta, light grey
inline constexpr int kCgaHi = 4;   // 640 x 200, 2 colours
inline constexpr int kEgaHi = 1;   // 640 x 350, 16 colours
inline constexpr int kVgaMed = 1;  // 640 x 350, 16 colours
inline constexpr int kVgaHi = 2;   // 640 x 480, 16 colours
// Fonts and text directions.
inline constexpr int kDefaultFont = 0;  // the 8 x 8 bitmap font
inline constexpr int kGothicFont = 4;
inline constexpr int kHorizDir = 0;
inline constexpr int kVertDir = 1;
}  // namespace qx::bgi
