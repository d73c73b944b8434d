// The bitmaps of characters 128-255 that the video BIOS draws in CGA graphics modes from the
// table vector 1Fh points at, and the start-up routine that points the vector at them.
#pragma once

#include <quorvantix/export.h>

#include <array>
#include <cstdint>

namespace QUORVANTIX_API qx {

/// 128 bitmaps of 8 bytes, character n at (n - 128) * 8; top row first, bit 7 leftmost.
extern const std::array<std::uint8_t, 1024> GraphicCharTable;

/// Vector 1Fh := the table (placed in the program's memory), for the rest of the run.
void InitGraphWindows();

}  // namespace qx
