// Text windows drawn on a graphics screen: every cell as a character box of the video BIOS,
// filled with its background colour and then given its character in its foreground colour,
// with the display effects of the window engine. In a text mode the same calls draw as the
// text-mode routines do.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/graphics/graphics_globals.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// Shows W with `effect` (1-7 as ShowWindow; any other number at once) and sets ActiveWindow.
/// WindowError 0, 93 for a nil W, 92 when a packed W cannot be expanded, 94 for an image whose
/// sizes do not fit (nothing is drawn then, and ActiveWindow is left alone).
void GraphShowWindow(std::uint8_t effect, const WindowImage* w);
/// Draws W at once, row by row, top to bottom; results as GraphShowWindow.
void GraphNormalShow(const WindowImage* w);
/// Draws count / 2 cells from src at the screen place dst: through the video BIOS in a graphics
/// mode when dst lies in VideoBase's segment, with TMoveScreen otherwise.
void GraphMoveCells(const void* src, void* dst, std::uint16_t count);

/// True when the display is in a graphics mode: BIOS modes other than 0-3 and 7, and mode 7 on a
/// Hercules card whose frame counts at least 3900 CRT addresses.
bool InGraphicsMode();
/// The CRT controller address latched by the light pen at the start of the vertical retrace of
/// a monochrome adapter: about 2000 in text mode, 3915 in Hercules graphics. 0 when the status
/// port's bit 7 never changes (an MDA), instead of waiting for ever.
std::uint16_t HerculesFrameCount();

// The graphics renderer's fade word is GraphFadeState (graphics_globals.h).

}  // namespace qx
