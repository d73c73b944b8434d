// ExpandImage, CompressImage and CopyImage over the cell codec.
#include <quorvantix/windows/image_copy.h>

#include <cstring>

#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>

namespace qx {

namespace {

// Copies Src's header into Dst as the header of data of the other kind.
void CopyHeaderAs(const WindowImage* src, WindowImage* dst, char kind) {
  // Copies only the bytes in front of PackedLength; the fields after it are set one by one, so
  // that Dst's own PackedLength stays until the caller sets it.
  std::memmove(ImageBytes(dst), ImageBytes(src), image_field::kPackedLength);
  SetCellBytes(dst, CellBytes(src));
  SetClassLetter(dst, ClassLetter(src));
  SetKindLetter(dst, kind);
  SetRect(dst, X1(src), Y1(src), X2(src), Y2(src));
}

// 93 for a nil destination, else the source's check.
std::uint16_t CheckPair(const WindowImage* src, const void* dst) {
  if (dst == nullptr) return kErrNil;
  return CheckSized(src);
}

}  // namespace

void ExpandImage(const WindowImage* src, WindowImage* dst) {
  WindowError = CheckPair(src, dst);
  if (WindowError != kErrNone) return;
  if (!IsPacked(src)) {
    std::memmove(ImageBytes(dst), ImageBytes(src), kImageHeaderSize + CellBytes(src));
    return;
  }
  // The cells go first and the header follows only on success, which is what leaves Dst's header
  // alone after a refusal.
  if (!ExpandCells({ImageData(src), PackedLength(src)}, {ImageData(dst), CellBytes(src)})) {
    WindowError = kErrBadImage;
    return;
  }
  // PackedLength keeps what Dst had: it means nothing in a plain image.
  CopyHeaderAs(src, dst, kKindPlain);
}

void CompressImage(const WindowImage* src, std::span<std::uint8_t> dst) {
  WindowError = CheckPair(src, dst.data());
  if (WindowError != kErrNone) return;
  // Set in advance for the early returns below; each path that succeeds has to clear it again.
  WindowError = kErrBadImage;
  if (dst.size() < kImageHeaderSize) return;
  if (IsPacked(src)) {
    if (ImageSize(src) > dst.size()) return;
    std::memmove(dst.data(), ImageBytes(src), ImageSize(src));
    WindowError = kErrNone;
    return;
  }
  // Packs straight behind the place of the header, limited to what is left of dst. Without a
  // length the data did not fit, and the header has not been touched yet.
  const auto length = PackCells({ImageData(src), CellBytes(src)}, dst.subspan(kImageHeaderSize));
  if (!length) return;
  WindowImage* image = AsImage(dst.data());
  CopyHeaderAs(src, image, kKindPacked);
  // Needed after CopyHeaderAs, which does not carry PackedLength over.
  SetPackedLength(image, static_cast<std::uint16_t>(*length));
  WindowError = kErrNone;
}

void CompressImage(const WindowImage* src, WindowImage* dst) {
  // Src is read for the room below, before the other overload could check it for nil.
  if (src == nullptr || dst == nullptr) {
    WindowError = kErrNil;
    return;
  }
  // The pointer tells nothing about its size, so the worst case is assumed: 4000 bytes of cells
  // need room for 14 + 8000 + 2 = 8016 bytes.
  const std::size_t room = IsPacked(src) ? ImageSize(src) : PackedImageBound(CellBytes(src));
  CompressImage(src, {ImageBytes(dst), room});
}

void CopyImage(const WindowImage* src, WindowImage* dst) {
  WindowError = CheckPair(src, dst);
  if (WindowError != kErrNone) return;
  // memmove allows the two images to overlap.
  std::memmove(ImageBytes(dst), ImageBytes(src), ImageSize(src));
}

}  // namespace qx
