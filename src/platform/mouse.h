// The mouse as its driver keeps it: where the pointer is, which buttons are down, and for each
// button how often it went down and up since the program last asked, and where. Front ends
// report what the outside mouse did (MouseReport, in character cells); the program reads the
// driver through INT 33h.
#pragma once

#include <quorvantix/export.h>

#include <array>
#include <cstdint>

namespace QUORVANTIX_API qx {

inline constexpr std::uint8_t kMouseLeft = 0x01;
inline constexpr std::uint8_t kMouseRight = 0x02;
inline constexpr std::uint8_t kMouseMiddle = 0x04;
inline constexpr unsigned kMouseButtons = 3;

/// What a front end saw of the mouse: the cell under the pointer (from 0) and the buttons down
/// (kMouseLeft | kMouseRight | kMouseMiddle).
struct MouseReport {
  std::uint16_t column = 0, row = 0;
  std::uint8_t buttons = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

class MouseDriver {
 public:
  /// How often a button went down (or up) since it was last asked, and the pointer's cell the
  /// last time it did.
  struct ButtonCount {
    std::uint16_t count = 0;
    std::uint16_t column = 0, row = 0;
  };

  /// The driver's reset: pointer in the middle of the screen, no button down, nothing counted.
  /// From the first reset on the program uses the mouse, and front ends report it.
  void Reset(std::uint16_t columns, std::uint16_t rows);
  bool InUse() const { return in_use_; }

  /// False when the report changes nothing.
  bool Report(const MouseReport& report);
  /// The program puts the pointer somewhere (a front end's next report moves it again).
  void MoveTo(std::uint16_t column, std::uint16_t row);

  std::uint16_t Column() const { return now_.column; }
  std::uint16_t Row() const { return now_.row; }
  std::uint8_t Buttons() const { return now_.buttons; }
  /// The presses (or releases) of button `n` (0 left, 1 right, 2 middle) since the last time;
  /// the count starts again from 0.
  ButtonCount TakePresses(unsigned n);
  ButtonCount TakeReleases(unsigned n);

 private:
  bool in_use_ = false;
  MouseReport now_;
  std::array<ButtonCount, kMouseButtons> presses_{}, releases_{};
};

}  // namespace qx
