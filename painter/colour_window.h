// The colour window: the colour-map editor's colour menu, its stored window, used to choose the
// attribute the painter paints with.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace paint {

/// Shows the colour menu with its top-left corner at (x, y) and the colour cursor on `attr`:
/// a block for each foreground (the rows) on each background (the columns). As in the
/// colour-map editor, the arrows move the cursor, F4 switches to the backgrounds 8-15 (blinking
/// or bright), F5 chooses only the foreground (the cursor spans the row) and F6 only the
/// background (it spans the column), each again back to the whole colour. `shown` is told the
/// attribute the cursor stands for after every key. Enter takes it, Esc leaves: the attribute
/// taken, or nothing.
std::optional<std::uint8_t> ChooseColour(std::uint8_t attr, int x, int y,
                                         const std::function<void(std::uint8_t)>& shown);

}  // namespace paint
