// How the colour-map editor changes a map: one whole colour, every foreground of one colour, or
// every background of one colour. The menu offers backgrounds 0-7; with High set its column c
// stands for background c + 8.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/positioning.h>

namespace QUORVANTIX_API qx {

/// The attribute of foreground `fg` on menu background `bg` (bg + 8 with High), as a byte.
std::uint8_t ChosenAttr(int fg, int bg, bool high);

/// Map[attr] := ChosenAttr(fg, bg, high).
void ChangeWholeColour(ColorMapTable& map, std::uint8_t attr, int fg, int bg, bool high);
/// Every attribute with foreground `orig_fg` (on any of the 16 backgrounds) is mapped to the
/// foreground `new_fg`, keeping the background it is mapped to now.
void ChangeForegrounds(ColorMapTable& map, int orig_fg, int new_fg);
/// Every attribute with background `orig_bg` (0-15, with any of the 16 foregrounds) is mapped to
/// menu background `bg` (bg + 8 with High), keeping the foreground it is mapped to now.
void ChangeBackgrounds(ColorMapTable& map, int orig_bg, int bg, bool high);

}  // namespace qx
