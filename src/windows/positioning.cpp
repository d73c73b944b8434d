// PositionWindow, ColorMap, MonoMap and the monochrome table built from its rule.
#include <quorvantix/windows/positioning.h>

#include <algorithm>

#include <quorvantix/screen/marker_cells.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>

namespace qx {

namespace {

// Changes a window inside its image: PositionWindow moves the rectangle, ColorMap replaces the
// attribute bytes, and both report through WindowError. MonoMap is ColorMap with MonoMapTable,
// which is filled by running MonoEntry over all 256 attributes. FitAxis does the shifting for one
// axis at a time, and the rectangle is written only when both axes fit.
constexpr std::uint8_t MonoEntry(int a) {
  const int blink = a & 0x80;
  const int bg = (a >> 4) & 7;
  const int fg = a & 0x0F;
  if (a == kMarkerAttr || a == (kMarkerAttr | 0x80)) return kMarkerAttr;  // blinking or not
  // Must come before the test for foreground 0, which would turn the invisible 00h into visible
  // reverse text. Blink is dropped here. Of the rest, 1Eh becomes 0Fh and 97h becomes 87h.
  if (fg == bg) return 0x00;
  if (fg == 0) return static_cast<std::uint8_t>(0x70 | blink);
  if (fg >= 8) return static_cast<std::uint8_t>(0x0F | blink);
  return static_cast<std::uint8_t>(0x07 | blink);
}

// Shifts [lo, lo + size - 1] back to end at `limit` when it goes beyond; false when the shifted
// span then starts before `first`.
bool FitAxis(int& lo, int size, int limit, int first) {
  if (lo + size - 1 <= limit) return true;
  // With lo 70, size 20 and limit 80 the span moves to 61-80.
  lo = limit - size + 1;
  return lo >= first;
}

}  // namespace

const ColorMapTable MonoMapTable = [] {
  ColorMapTable t{};
  for (int a = 0; a < 256; ++a) t[a] = MonoEntry(a);
  return t;
}();

void PositionWindow(WindowImage* w, std::int16_t x, std::int16_t y) {
  if (w == nullptr) {
    WindowError = kErrNil;
    return;
  }
  WindowError = kErrNone;
  int left = std::max<int>(x, 1);
  int top = std::max<int>(y, 1);
  const int width = X2(w) - X1(w) + 1;
  const int height = Y2(w) - Y1(w) + 1;
  const bool cols_ok = FitAxis(left, width, ScreenCols, ScreenLeft);
  const bool rows_ok = FitAxis(top, height, ScreenRows, ScreenTop);
  // A window too large for the screen is no error: the rectangle stays and WindowError remains 0.
  if (!cols_ok || !rows_ok) return;
  SetRect(w, static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(top),
          static_cast<std::uint8_t>(left + width - 1), static_cast<std::uint8_t>(top + height - 1));
}

void ColorMap(WindowImage* w, ColorMapTable map) {
  if (w == nullptr) {
    WindowError = kErrNil;
    return;
  }
  WindowError = kErrNone;
  std::uint8_t* data = ImageData(w);
  if (IsPacked(w)) {
    const std::size_t length = PackedLength(w);
    if (length < 2) return;
    // The attribute is the first byte of each pair and the second is left alone. The test on ai +
    // 1 skips a pair cut off by PackedLength.
    for (std::size_t ai = LoadWord(data); ai + 1 < length; ai += 2) data[ai] = map[data[ai]];
    return;
  }
  const int width = X2(w) - X1(w) + 1;
  const int height = Y2(w) - Y1(w) + 1;
  // A negative size must not reach the conversion to size_t below, where it would become a huge
  // count.
  if (width <= 0 || height <= 0) return;
  const std::size_t cells =
      std::min<std::size_t>(static_cast<std::size_t>(width) * height, CellBytes(w) / 2);
  // A plain cell is two bytes with its attribute in the second.
  for (std::size_t i = 0; i < cells; ++i) data[2 * i + 1] = map[data[2 * i + 1]];
}

void MonoMap(WindowImage* w) {
  ColorMap(w, MonoMapTable);
}

}  // namespace qx
