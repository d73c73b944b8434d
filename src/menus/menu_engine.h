// RMenuMaker, the menu bar engine: finds menu items on the text screen by their start
// characters, moves a highlight bar over them and paints it by changing attribute bytes only.
#pragma once

#include <quorvantix/export.h>

#include <array>
#include <cstdint>

namespace QUORVANTIX_API qx {

/// The caller's bar save area: the attributes under the painted bar, cell by cell, and the
/// switch that turns the bar off. The switch is a word of its own so that no pair of saved
/// attributes can ever read as "off" and leave a bar on the screen that can no longer be removed.
struct MenuBarSave {
  std::uint16_t Switch = 0;  ///< kMenuBarOff: the bar is off; any other value: on
  std::array<std::uint8_t, 80> Attrs{};
};
inline constexpr std::uint16_t kMenuBarOff = 0xFFFE;

/// Performs one command (I J M S V R L D U E B T, either case) on the items inside the rectangle
/// (X1, Y1)-(X2, Y2) of the active page (80 x 25 cells). Item and Position (the page offset of the
/// current item's start character) are the caller's state, kept between calls.
void RMenuMaker(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, char cmd,
                std::int16_t fg, std::int16_t bg, std::uint8_t start_char, std::uint8_t end_char,
                std::uint8_t search_char, std::int16_t& item, std::uint16_t& position,
                MenuBarSave& save);

}  // namespace qx
