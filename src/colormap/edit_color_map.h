// The colour-map editor: the user recolours a window interactively and the result is a 256-entry
// attribute map for ColorMap. A working copy of the window is shown on the left of the screen
// (Shift+arrows move it to reach the parts of a large window), a colour menu on the right.
#pragma once

#include <quorvantix/colormap/colormap_globals.h>
#include <quorvantix/export.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// Edits `map` for window W, starting from the identity; W itself is never changed. Keys: arrows
/// choose a cell (mode 0) or a colour, Enter changes the chosen cell's whole colour, F5 only its
/// foreground, F6 only its background, F4 switches to the bright/blinking backgrounds 8-15, F3
/// previews the window on a monochrome screen, F2 resets, F1 shows help, F10 ends with
/// `submitted` true and Esc with it false (the map keeps its changes either way). The screen is
/// cleared at the start and at the end; colours, cursor and console window come back as they
/// were. WindowError 92 when there is no memory for the working copy or the work buffer or less
/// than 300 bytes are left then, 93 for a nil W, 91 or 94 for an image that cannot be expanded,
/// 94 on a screen narrower than 80 columns: in all these the screen is not touched and
/// `submitted` is false.
void EditColorMap(WindowImage* w, ColorMapTable& map, bool& submitted);

}  // namespace qx
