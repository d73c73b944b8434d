// The current colours TextFg/TextBg (kept equal to the console's TextAttr by every routine that
// sets them), and Bright, which turns attribute bit 7 from blink into bright backgrounds.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

void SetColorsN(std::int16_t fg, std::int16_t bg);
/// Both exchange TextFg and TextBg; two calls give the colours back.
void ReverseOn();
void ReverseOff();
void Bright();

}  // namespace qx
