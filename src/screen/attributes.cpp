// MakeAttr in its procedure form and SplitAttr.
#include <quorvantix/screen/attributes.h>

namespace qx {

void MakeAttr(std::int16_t fg, std::int16_t bg, std::uint8_t& attr) {
  attr = MakeAttr(fg, bg);
}

void SplitAttr(std::int16_t& fg, std::int16_t& bg, std::uint8_t attr) {
  bg = static_cast<std::int16_t>(attr >> 4);
  fg = static_cast<std::int16_t>(attr & 0x0F);
}

}  // namespace qx
