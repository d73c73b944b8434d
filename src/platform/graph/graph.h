// The BGI graphics library of the platform: drivers and stroked fonts registered from memory,
// InitGraph into the matching BIOS graphics mode, drawing in the current colour, stroked text,
// and CloseGraph back to the text mode in force before InitGraph, with its 43 or 50 rows. It draws
// straight into the video card's picture, as the BGI drivers write video memory.
#pragma once

#include <cstdint>
#include <string_view>

#include <quorvantix/platform/graph/bgi_codes.h>
#include <quorvantix/platform/graph/bgi_drivers.h>

namespace qx {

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
