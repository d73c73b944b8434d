// Whole-image codec routines: the plain form, the packed form and a byte copy of an image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <quorvantix/export.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// The most bytes, header included, that the packed form of an image with `cell_bytes` bytes of
/// cells can take: 14 + 2 x cell_bytes + 2 (a lone NUL, blank or line character packs into two
/// bytes, and so does an attribute that differs from both neighbours).
inline constexpr std::size_t PackedImageBound(std::size_t cell_bytes) {
  return kImageHeaderSize + PackedBound(cell_bytes / 2);
}

/// Dst := the plain form of Src ('S'; a plain Src is copied as it is). Dst needs room for
/// 14 + CellBytes. WindowError 0; 93 for a nil Src or Dst; 94 when Src's cell bytes do not match
/// its rectangle or its packed data cannot give its cells (Dst's header is then left as it was).
void ExpandImage(const WindowImage* src, WindowImage* dst);
/// `dst` := the packed form of Src, header and data ('C'; a packed Src is copied as it is).
/// WindowError 0; 93 for a nil Src or destination; 94 when Src's cell bytes do not match its
/// rectangle or the packed image does not fit `dst`. Nothing is ever written outside `dst`, and
/// after a refusal the destination's header is as it was.
void CompressImage(const WindowImage* src, std::span<std::uint8_t> dst);
/// The same into a destination that has room for PackedImageBound(CellBytes) bytes (for a
/// packed Src, for its ImageSize).
void CompressImage(const WindowImage* src, WindowImage* dst);
/// Dst := a byte copy of Src, header and data (ImageSize bytes). WindowError 0; 93 for a nil Src
/// or Dst; 94, nothing copied, when Src's cell bytes do not match its rectangle.
void CopyImage(const WindowImage* src, WindowImage* dst);

}  // namespace qx
