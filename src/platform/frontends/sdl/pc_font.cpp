// Choosing the PC font for a character height.
#include "platform/frontends/sdl/pc_font.h"

namespace qx {

PcFont FontForHeight(unsigned char_height) {
  if (char_height >= 16) return {16, kPcFont8x16};
  if (char_height >= 14) return {14, kPcFont8x14};
  return {8, kPcFont8x8};
}

}  // namespace qx
