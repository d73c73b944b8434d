// The demo's window library: its windows by number (1-84, 101-111, 121, 122).
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// The image of window `number` inside its stored entry, or nullptr for a number without a
/// window. The same address for the whole run; the image may have been changed in place.
WindowImage* GetDemoWindow(int number);

}  // namespace qx
