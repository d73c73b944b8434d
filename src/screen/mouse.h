// The mouse through its driver (INT 33h), and the keyboard and the mouse read together. Places
// are the toolkit's: column and row from 1.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

/// Resets the mouse driver: true when there is a mouse. From then on the front end reports it
/// (a terminal turns its mouse reports on).
bool MouseReset();

/// Where the pointer is, and the buttons down (bit 0 left, bit 1 right, bit 2 middle).
struct MousePlace {
  std::int16_t x = 1, y = 1;
  std::uint8_t buttons = 0;
};
MousePlace MouseWhere();

struct MouseEvent {
  enum class Kind : std::uint8_t {
    kPress,    ///< `button` went down at x, y
    kRelease,  ///< `button` went up at x, y
    kDrag,     ///< the pointer moved to x, y with buttons held (`button`: their bits)
  };
  Kind kind = Kind::kPress;
  std::uint8_t button = 0;  ///< 0 left, 1 right, 2 middle
  std::int16_t x = 1, y = 1;
};

/// A key (scan code and character as ReadKb gives them) or, when `is_mouse`, a mouse event.
struct KbOrMouse {
  bool is_mouse = false;
  std::uint8_t scan = 0, ch = 0;
  MouseEvent mouse;
};

/// Waits for the next key or mouse event. Presses and releases come in the order they
/// happened; moves with a button held come as drags, one for each new cell.
KbOrMouse ReadKbOrMouse();

}  // namespace qx
