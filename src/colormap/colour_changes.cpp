// ChosenAttr and the three kinds of change.
//
// The foreground and background changes walk the 16 attributes of one foreground or one
// background by their real colours. Adding the High offset to the colours that are walked, or
// to the background that is kept, would wrap past 15 and change blink on attributes the user did
// not ask for, or change the wrong row of attributes altogether.
#include <quorvantix/colormap/colour_changes.h>

#include <quorvantix/screen/attributes.h>

namespace qx {

std::uint8_t ChosenAttr(int fg, int bg, bool high) {
  const int adjusted = high ? bg + 8 : bg;
  return static_cast<std::uint8_t>((adjusted * 16 + (fg & 15)) % 256);
}

void ChangeWholeColour(ColorMapTable& map, std::uint8_t attr, int fg, int bg, bool high) {
  map[attr] = ChosenAttr(fg, bg, high);
}

void ChangeForegrounds(ColorMapTable& map, int orig_fg, int new_fg) {
  for (int bg = 0; bg < 16; ++bg) {
    const std::uint8_t a =
        MakeAttr(static_cast<std::int16_t>(orig_fg), static_cast<std::int16_t>(bg));
    std::int16_t f = 0, b = 0;
    SplitAttr(f, b, map[a]);
    map[a] = MakeAttr(static_cast<std::int16_t>(new_fg), b);
  }
}

void ChangeBackgrounds(ColorMapTable& map, int orig_bg, int bg, bool high) {
  for (int fg = 0; fg < 16; ++fg) {
    const std::uint8_t a =
        MakeAttr(static_cast<std::int16_t>(fg), static_cast<std::int16_t>(orig_bg));
    std::int16_t f = 0, b = 0;
    SplitAttr(f, b, map[a]);
    map[a] = ChosenAttr(f, bg, high);
  }
}

}  // namespace qx
