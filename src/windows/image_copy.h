// Whole-image codec routines: the plain form, the packed form and a byte copy of an image.
#pragma once

#include <cstddef>

#include "windows/window_image.h"

namespace qx {

// Dst := the plain form of Src ('S'; a plain Src is copied as it is). Dst needs room for
// 14 + CellBytes. WindowError 0, or 94 when Src's packed data cannot give its cells (Dst's
// header is then left as it was).
void ExpandImage(const WindowImage* src, WindowImage* dst);
// Dst := the packed form of Src ('C'; a packed Src is copied as it is). Dst needs room for
// 14 + PackedBound(CellBytes / 2). WindowError 0, or 94 when the result would exceed 65535
// bytes.
void CompressImage(const WindowImage* src, WindowImage* dst);
// CompressImage into a destination with room for `capacity` bytes of data after the header;
// false, with nothing written beyond that room and Dst's header unchanged, when the packed form
// does not fit. WindowError is left alone.
bool CompressImageInto(const WindowImage* src, WindowImage* dst, std::size_t capacity);
// Dst := a byte copy of Src, header and data (ImageSize bytes). WindowError 0.
void CopyImage(const WindowImage* src, WindowImage* dst);

}  // namespace qx
