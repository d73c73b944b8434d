// TextCellPainter and the text-screen forms of the effects.
#include <quorvantix/windows/text_painter.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>
#include <quorvantix/windows/show_window.h>

namespace qx {

// Gives the display effects their text-screen form: the painter copies runs of cells to video
// memory and waits between steps, while the effects choose the runs. Each one-argument effect
// passes a lambda to OnTextScreen, which checks the image, gets its plain form and hands that to
// the two-argument overload with a painter. These wrappers do not set ActiveWindow themselves, as
// ShowWindow does.
void TextCellPainter::DrawRun(const WindowImage* image, int row, int x1, int x2) {
  // ImageCell needs a plain image and a position inside its rectangle; row, x1 and x2 are screen
  // coordinates.
  const std::uint8_t* source = ImageCell(image, x1, row);
  std::uint8_t* dest = Mem().Host(VideoBase) + CellOffset(x1, row);
  // Both ends count and a cell is two bytes: columns 5 to 8 give (8 - 5 + 1) * 2 = 8 bytes.
  TMoveScreen(source, dest, static_cast<std::uint16_t>((x2 - x1 + 1) * 2));
}

void TextCellPainter::Wait() {
  Delay(EffectDelay);
}

namespace {

// The text-screen effects take any image ShowWindow takes: checked first, expanded when packed.
template <class Effect>
void OnTextScreen(const WindowImage* image, Effect effect) {
  WindowError = CheckShowable(image);
  if (WindowError != kErrNone) return;
  const WindowImage* p = PlainImageOf(image);
  if (p == nullptr) return;
  TextCellPainter painter;
  effect(p, painter);
}

}  // namespace

void ExplodeShow(const WindowImage* image) {
  // The painter argument selects the two-argument overload; without it the function would call
  // itself.
  OnTextScreen(image, [](const WindowImage* p, CellPainter& painter) { ExplodeShow(p, painter); });
}

void CurtainOpenShow(const WindowImage* image) {
  OnTextScreen(image,
               [](const WindowImage* p, CellPainter& painter) { CurtainOpenShow(p, painter); });
}

void CurtainCloseShow(const WindowImage* image) {
  OnTextScreen(image,
               [](const WindowImage* p, CellPainter& painter) { CurtainCloseShow(p, painter); });
}

void VerticalBlindShow(const WindowImage* image) {
  OnTextScreen(image,
               [](const WindowImage* p, CellPainter& painter) { VerticalBlindShow(p, painter); });
}

void HorizontalBlindShow(const WindowImage* image) {
  OnTextScreen(image,
               [](const WindowImage* p, CellPainter& painter) { HorizontalBlindShow(p, painter); });
}

void FadeShow(const WindowImage* image) {
  // FadeState is the same state ShowWindow hands to RunEffect.
  OnTextScreen(image,
               [](const WindowImage* p, CellPainter& painter) { FadeShow(p, painter, FadeState); });
}

}  // namespace qx
