// The text on the screen, whatever the mode: the visible page of a text mode, or in a BIOS
// graphics mode the mode's character grid read back from the picture. Each box that shows a
// character in two colours is that character with attribute (background colour x 16 +
// character colour); a box of one colour is a space in that colour, and any other box a space
// in its commonest colour on the next commonest.
#pragma once

#include <cstdint>
#include <vector>

#include <quorvantix/platform/display_view.h>

namespace qx {

class Machine;

// `view` is the machine's display now (ViewDisplay); cols x rows cells of (character, attribute).
std::vector<std::uint8_t> ScreenText(const Machine& m, const DisplayView& view);

}  // namespace qx
