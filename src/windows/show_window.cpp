// ShowWindow, NormalShow and PlainImageOf.
#include <quorvantix/windows/show_window.h>

#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/text_painter.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

namespace {

// Puts window images on the text screen, either in one go or through an effect. Both entry points
// check the image, ask PlainImageOf for cells that can be drawn, draw them and then record the
// rectangle in ActiveWindow. A stage that fails leaves its code in WindowError and returns before
// any drawing.
void SetActiveFrom(const WindowImage* w) {
  ActiveWindow = {X1(w), Y1(w), X2(w), Y2(w)};
}

void DrawAtOnce(const WindowImage* p) {
  TextCellPainter painter;
  for (int row = Y1(p); row <= Y2(p); ++row) painter.DrawRun(p, row, X1(p), X2(p));
}

}  // namespace

const WindowImage* PlainImageOf(const WindowImage* image) {
  WindowError = CheckSized(image);
  if (WindowError != kErrNone) return nullptr;
  if (!IsPacked(image)) return image;
  // The room is known even before the buffer exists, so a packed image that cannot fit is refused
  // without allocating anything.
  if (CellBytes(image) > ExpandBufferRoom()) {
    WindowError = kErrBadImage;
    return nullptr;
  }
  if (!EnsureExpandBuffer()) return nullptr;
  ExpandImage(image, ExpandBuffer);
  if (WindowError != kErrNone) return nullptr;
  // The result shares the one work buffer, so it holds only until the next packed image is
  // expanded.
  return ExpandBuffer;
}

void NormalShow(const WindowImage* image) {
  WindowError = CheckShowable(image);
  if (WindowError != kErrNone) return;
  const WindowImage* p = PlainImageOf(image);
  if (p == nullptr) return;
  DrawAtOnce(p);
  SetActiveFrom(p);
}

void ShowWindow(std::uint8_t effect, WindowImage* image) {
  WindowError = CheckShowable(image);
  if (WindowError != kErrNone) return;
  // The plain form first: it is what finds damaged packed data and a missing buffer, and an
  // image that is refused must be left as it was.
  const WindowImage* p = PlainImageOf(image);
  if (p == nullptr) return;
  if (AutoMonoMap && ScreenKind == 'M') {
    MonoMap(image);
    // For a plain image p is the image itself, already remapped by the call above; a second pass
    // would map its cells twice.
    if (p == ExpandBuffer) MonoMap(ExpandBuffer);  // its cells were expanded before the mapping
  }

  std::int16_t start = 0, end = 0;
  GetCursor(start, end);
  // A cursor that is already hidden is neither hidden again nor restored.
  const bool hide = start != HiddenCursorStart;
  if (hide) SetCursor(HiddenCursorStart, HiddenCursorEnd);
  TextCellPainter painter;
  if (!RunEffect(effect, p, painter, FadeState)) DrawAtOnce(p);
  if (hide) SetCursor(start, end);

  SetActiveFrom(image);
  WindowError = kErrNone;
}

}  // namespace qx
