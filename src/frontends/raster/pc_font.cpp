// Choosing the PC font for a character height.
#include <quorvantix/frontends/raster/pc_font.h>

#include <quorvantix/platform/pc_fonts.h>

namespace qx {

PcFont FontForHeight(unsigned char_height) {
  if (char_height >= 16) return {16, RomFont8x16};
  if (char_height >= 14) return {14, RomFont8x14};
  return {8, RomFont8x8};
}

}  // namespace qx
