// The checks an image passes before the engine draws it, saves the screen under it or expands
// it: any bytes may be handed in, and none may make the engine read or write outside the image,
// its work buffer or video memory.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// True when the rectangle is non-empty, lies on the 80-column screen within ScreenRows, and its
/// cells from VideoBase lie inside video memory.
bool RectOnScreen(const WindowImage* w);
/// True when CellBytes is exactly the rectangle's width x height x 2.
bool CellBytesMatchRect(const WindowImage* w);

/// The WindowError of an image that is only converted or copied: 93 nil, 94 cell bytes that do
/// not match the rectangle; 0 otherwise.
std::uint16_t CheckSized(const WindowImage* w);
/// The WindowError of an image whose rectangle is read from or written to the screen: as
/// CheckSized, and 94 for a rectangle off the screen.
std::uint16_t CheckPlaced(const WindowImage* w);
/// The WindowError a display path gives an image before it draws anything: 93 nil, 91 a kind
/// letter other than 'C', 'N' or 'S', 94 as CheckPlaced or packed data whose header cannot be
/// right (PackedLength below 2, AttrOffset outside 2..PackedLength, more cells than the work
/// buffer holds); 0 otherwise. Runs that end too early are found when the cells are expanded.
std::uint16_t CheckShowable(const WindowImage* w);

}  // namespace qx
