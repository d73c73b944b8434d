// RecolourWindow: rewrites an image's attributes in place through a foreground and a background
// table, leaving transparent cells alone.
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>

namespace qx {

namespace {
std::uint8_t Recolour(std::uint8_t a, const ColourTable& fore, const ColourTable& back) {
  return static_cast<std::uint8_t>(fore[a & 0x0F] | (back[a >> 4] << 4));
}
}  // namespace

void RecolourWindow(WindowImage* image, ColourTable fore, ColourTable back) {
  if (image == nullptr) return;
  std::uint8_t* data = ImageData(image);
  if (KindLetter(image) == kKindPacked) {
    // The attribute bytes of the (attribute, count) pairs, while the pair lies inside the data.
    const unsigned packed = PackedLength(image);
    if (packed < 2) return;
    const unsigned attr_offset = data[0] | data[1] << 8;
    for (unsigned at = attr_offset; at + 1 < packed; at += 2) {
      if (data[at] != TransparentAttr) data[at] = Recolour(data[at], fore, back);
    }
    return;
  }
  const unsigned cells =
      static_cast<unsigned>((X2(image) - X1(image) + 1) * (Y2(image) - Y1(image) + 1));
  for (std::size_t c = 0; c < cells && 2 * c + 1 < CellBytes(image); ++c) {
    std::uint8_t* cell = data + 2 * c;
    if (cell[0] == TransparentChar && cell[1] == TransparentAttr) continue;
    cell[1] = Recolour(cell[1], fore, back);
  }
}

}  // namespace qx
