// The BGI graphics library of the platform: drivers and stroked fonts registered from memory,
// InitGraph into the matching BIOS graphics mode, drawing in the current colour, stroked text,
// and CloseGraph back to the text mode in force before InitGraph, with its 43 or 50 rows. It draws
// straight into the video card's picture, as the BGI drivers write video memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

namespace bgi {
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
}  // namespace bgi

// The drivers and the Gothic font linked into the program as data (bgi_drivers.h has the
// driver layout, stroked_font.h the font's).
extern const std::uint8_t EgaVgaDriverData[];
extern const std::uint8_t CgaDriverData[];

// The driver number the data serves (its first), or grInvalidDriver when it is no driver.
int RegisterBGIdriver(const void* driver);
// The font number (GothicFont for "GOTH"), grInvalidFont for data that is no stroked font,
// grInvalidFontNum for a font of another name.
int RegisterBGIfont(const void* font);

// Switches to `mode` of `driver` (kDetect: the best the adapter has) from a registered driver;
// no files are read, so an unregistered driver gives grFileNotFound. On failure driver is set
// to the result and the display is left as it was. Afterwards: colour GetMaxColor, background 0,
// the current position (0, 0), the default font at size 1, the picture cleared.
void InitGraph(int& driver, int& mode, std::string_view driver_path);
// The result of the last call that reports one; reading it resets it to grOk.
int GraphResult();
void CloseGraph();

int GetMaxX();
int GetMaxY();
int GetMaxColor();
int GetX();
int GetY();
void SetColor(int color);
// Colour 0 shows as PC colour `color` (a palette change; the pixels stay).
void SetBkColor(int color);
// font: kDefaultFont or a registered stroked font; size 1-10 (0 counts as 4).
void SetTextStyle(int font, int direction, int size);
// Fills the picture with colour 0 and moves to (0, 0).
void ClearDevice();
void MoveTo(int x, int y);
// Draws text in the current colour with its top left at the current position, which then moves
// past it (horizontal text).
void OutText(std::string_view text);
void PutPixel(int x, int y, int color);

}  // namespace qx
