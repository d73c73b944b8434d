// ExpandImage, CompressImage and CopyImage over the cell codec.
#include "windows/image_copy.h"

#include <cstring>
#include <span>

#include "windows/codec.h"
#include "windows/engine_globals.h"

namespace qx {

namespace {

// Copies Src's header into Dst as the header of data of the other kind.
void CopyHeaderAs(const WindowImage* src, WindowImage* dst, char kind) {
  std::memmove(ImageBytes(dst), ImageBytes(src), image_field::kPackedLength);
  SetCellBytes(dst, CellBytes(src));
  SetClassLetter(dst, ClassLetter(src));
  SetKindLetter(dst, kind);
  SetRect(dst, X1(src), Y1(src), X2(src), Y2(src));
}

}  // namespace

void ExpandImage(const WindowImage* src, WindowImage* dst) {
  WindowError = kErrNone;
  if (!IsPacked(src)) {
    std::memmove(ImageBytes(dst), ImageBytes(src), kImageHeaderSize + CellBytes(src));
    return;
  }
  if (!ExpandCells({ImageData(src), PackedLength(src)}, {ImageData(dst), CellBytes(src)})) {
    WindowError = kErrBadImage;
    return;
  }
  // PackedLength keeps what Dst had: it means nothing in a plain image.
  CopyHeaderAs(src, dst, kKindPlain);
}

bool CompressImageInto(const WindowImage* src, WindowImage* dst, std::size_t capacity) {
  if (IsPacked(src)) {
    if (PackedLength(src) > capacity) return false;
    std::memmove(ImageBytes(dst), ImageBytes(src), kImageHeaderSize + PackedLength(src));
    return true;
  }
  const auto length = PackCells({ImageData(src), CellBytes(src)}, {ImageData(dst), capacity});
  if (!length) return false;
  CopyHeaderAs(src, dst, kKindPacked);
  SetPackedLength(dst, static_cast<std::uint16_t>(*length));
  return true;
}

void CompressImage(const WindowImage* src, WindowImage* dst) {
  const std::size_t room = IsPacked(src) ? PackedLength(src) : PackedBound(CellBytes(src) / 2);
  const bool ok = CompressImageInto(src, dst, room);
  WindowError = ok ? kErrNone : kErrBadImage;
}

void CopyImage(const WindowImage* src, WindowImage* dst) {
  std::memmove(ImageBytes(dst), ImageBytes(src), ImageSize(src));
  WindowError = kErrNone;
}

}  // namespace qx
