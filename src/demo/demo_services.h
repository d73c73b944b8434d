// The services every scene shares: the two key waits, the error report that ends the program,
// the capture of a screen rectangle into a new window image, and the exit procedure that shows
// the closing notice at every ending.
#pragma once

#include <cstdint>

#include <quorvantix/platform/runtime.h>
#include <quorvantix/windows/window_image.h>

namespace qx {

extern ExitProcedure PreviousExit;

void PressAnyKeyPrompt();
void WaitForKey();
[[noreturn]] void ReportWindowError();
void CaptureScreenArea(WindowImage*& image, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                       std::int16_t y2);
void ExitHandler();

}  // namespace qx
