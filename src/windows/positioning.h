// Moving a window's rectangle and remapping its attributes, in the image itself; nothing is
// drawn.
#pragma once

#include <array>
#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// Entry a is the attribute that replaces attribute a.
using ColorMapTable = std::array<std::uint8_t, 256>;

/// Normal, bright and reverse text for a monochrome screen; blink stays, invisible text stays
/// invisible, the marker attribute 65h (and E5h) becomes 65h.
extern const ColorMapTable MonoMapTable;

/// Moves W so that its top-left corner is (x, y) (at least (1, 1)), shifted left or up to end on
/// the screen; left where it is when it cannot fit. WindowError 0, or 93 for a nil W.
void PositionWindow(WindowImage* w, std::int16_t x, std::int16_t y);
/// Replaces every attribute of W by map[attribute]: each cell of a plain image, each pair of a
/// packed image's attribute section (surplus pairs included). Only bytes inside the image are
/// touched: at most CellBytes / 2 cells, pairs only up to PackedLength. WindowError 0, or 93 for
/// a nil W.
void ColorMap(WindowImage* w, ColorMapTable map);
void MonoMap(WindowImage* w);

}  // namespace qx
