// RectOnScreen, CellBytesMatchRect and the image checks.
#include <quorvantix/windows/image_check.h>

#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

// Judges an image by its header and returns a WindowError value, which the caller has to store.
// The checks build on each other: CheckShowable includes CheckPlaced, which joins RectOnScreen and
// CellBytesMatchRect, while CheckSized needs only the latter. Nil is tested first in each Check
// function, as everything after it reads the header.
bool RectOnScreen(const WindowImage* w) {
  const int x1 = X1(w), y1 = Y1(w), x2 = X2(w), y2 = Y2(w);
  if (x1 < 1 || x1 > x2 || x2 > 80) return false;
  if (y1 < 1 || y1 > y2 || y2 > ScreenRows) return false;
  const std::uint32_t first = VideoBase.Linear() + CellOffset(x1, y1);
  const std::uint32_t end = VideoBase.Linear() + CellOffset(x2, y2) + 2u;  // after the last cell
  return first >= kGraphicsStart && end <= kVideoMemoryEnd;
}

bool CellBytesMatchRect(const WindowImage* w) {
  const long cells = static_cast<long>(X2(w) - X1(w) + 1) * (Y2(w) - Y1(w) + 1);
  return cells > 0 && CellBytes(w) == 2 * cells;
}

std::uint16_t CheckSized(const WindowImage* w) {
  if (w == nullptr) return kErrNil;
  return CellBytesMatchRect(w) ? kErrNone : kErrBadImage;
}

std::uint16_t CheckPlaced(const WindowImage* w) {
  if (w == nullptr) return kErrNil;
  return RectOnScreen(w) && CellBytesMatchRect(w) ? kErrNone : kErrBadImage;
}

std::uint16_t CheckShowable(const WindowImage* w) {
  if (w == nullptr) return kErrNil;
  const char kind = KindLetter(w);
  // Tested before the rectangle, so an image with both faults reports 91, not 94.
  if (kind != kKindPacked && kind != kKindPlain && kind != kKindPlainN) return kErrBadKind;
  if (const std::uint16_t error = CheckPlaced(w); error != kErrNone) return error;
  if (kind == kKindPacked) {
    // At least two bytes of packed data must exist before the AttrOffset word at their start is
    // read below.
    if (CellBytes(w) > ExpandBufferRoom() || PackedLength(w) < 2) return kErrBadImage;
    const std::uint16_t attr_offset = LoadWord(ImageData(w));
    if (attr_offset < 2 || attr_offset > PackedLength(w)) return kErrBadImage;
  }
  return kErrNone;
}

}  // namespace qx
