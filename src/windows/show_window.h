// Showing window images on the text screen: ShowWindow with its effects, NormalShow, and
// PlainImageOf, which gives every display path a plain image.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// Checks the image, expands a packed image into ExpandBuffer, remaps the image (and its expanded
/// cells) through MonoMapTable when AutoMonoMap is set on a monochrome screen, hides the cursor
/// and draws with `effect` (1-7; any other number at once), then sets ActiveWindow. WindowError
/// 0, 91, 92, 93 or 94; on an error nothing is drawn, the image is not remapped, and the cursor
/// and ActiveWindow are untouched.
void ShowWindow(std::uint8_t effect, WindowImage* image);
/// Draws the image at once, row by row, without touching the cursor; sets ActiveWindow.
/// WindowError as ShowWindow.
void NormalShow(const WindowImage* image);
/// The image itself when it is plain, else its cells expanded into ExpandBuffer. Nil, with
/// WindowError 93 (a nil image), 92 (no buffer) or 94 (cell bytes that do not match the
/// rectangle, a packed image larger than the buffer, or data that cannot give its cells), when
/// that cannot be done.
const WindowImage* PlainImageOf(const WindowImage* image);

}  // namespace qx
