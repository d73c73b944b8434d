// GraphShowWindow and GraphNormalShow: the window engine's effects over GraphMoveCells, with the
// renderer's own fade word. Unlike ShowWindow they neither remap colours for a monochrome
// screen nor hide the cursor: on a graphics screen neither means anything, and on a text screen
// the drawing is then exactly that of the text-mode routines.
#include <quorvantix/graphics/graph_show_window.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>
#include <quorvantix/windows/show_window.h>

namespace qx {

namespace {

class GraphCellPainter final : public CellPainter {
 public:
  void DrawRun(const WindowImage* image, int row, int x1, int x2) override {
    const std::uint8_t* source = ImageCell(image, x1, row);
    std::uint8_t* dest = Mem().Host(VideoBase) + CellOffset(x1, row);
    GraphMoveCells(source, dest, static_cast<std::uint16_t>((x2 - x1 + 1) * 2));
  }
  void Wait() override { Delay(EffectDelay); }
};

// The plain form of a checked image, or nil with WindowError set.
const WindowImage* PlainForm(const WindowImage* w) {
  WindowError = CheckShowable(w);
  if (WindowError != kErrNone) return nullptr;
  return PlainImageOf(w);
}

void DrawAtOnce(const WindowImage* p) {
  GraphCellPainter painter;
  for (int row = Y1(p); row <= Y2(p); ++row) painter.DrawRun(p, row, X1(p), X2(p));
}

void SetActiveFrom(const WindowImage* w) {
  ActiveWindow = {X1(w), Y1(w), X2(w), Y2(w)};
}

}  // namespace

void GraphShowWindow(std::uint8_t effect, const WindowImage* w) {
  const WindowImage* p = PlainForm(w);
  if (p == nullptr) return;
  GraphCellPainter painter;
  if (!RunEffect(effect, p, painter, GraphFadeState)) DrawAtOnce(p);
  SetActiveFrom(w);
  WindowError = kErrNone;
}

void GraphNormalShow(const WindowImage* w) {
  const WindowImage* p = PlainForm(w);
  if (p == nullptr) return;
  DrawAtOnce(p);
  SetActiveFrom(w);
  WindowError = kErrNone;
}

}  // namespace qx
