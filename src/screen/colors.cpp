// SetColorsN, ReverseOn and ReverseOff.
#include <quorvantix/screen/colors.h>

#include <utility>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

void SetColorsN(std::int16_t fg, std::int16_t bg) {
  TextBg = bg;
  TextFg = fg;
  // Yellow (14) on blue (1) gives 0x1E.
  TextAttr = MakeAttr(fg, bg);
}

void ReverseOn() {
  std::swap(TextFg, TextBg);
  // Built after the swap, so 14 on 1 (0x1E) turns into 1 on 14 (0xE1).
  TextAttr = MakeAttr(TextFg, TextBg);
}

void ReverseOff() {
  ReverseOn();
}

}  // namespace qx
