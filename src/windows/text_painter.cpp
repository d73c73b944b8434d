// TextCellPainter and the text-screen forms of the effects.
#include "windows/text_painter.h"

#include "platform/console.h"
#include "platform/machine.h"
#include "screen/block_moves.h"
#include "screen/video_state.h"
#include "windows/engine_globals.h"

namespace qx {

void TextCellPainter::DrawRun(const WindowImage* image, int row, int x1, int x2) {
  const int width = X2(image) - X1(image) + 1;
  const std::uint8_t* source =
      ImageData(image) + ((row - Y1(image)) * width + (x1 - X1(image))) * 2;
  std::uint8_t* dest = Mem().Host(VideoBase) + (row - 1) * 160 + (x1 - 1) * 2;
  TMoveScreen(source, dest, static_cast<std::uint16_t>((x2 - x1 + 1) * 2));
}

void TextCellPainter::Wait() {
  Delay(EffectDelay);
}

void ExplodeShow(const WindowImage* image) {
  TextCellPainter painter;
  ExplodeShow(image, painter);
}

void CurtainOpenShow(const WindowImage* image) {
  TextCellPainter painter;
  CurtainOpenShow(image, painter);
}

void CurtainCloseShow(const WindowImage* image) {
  TextCellPainter painter;
  CurtainCloseShow(image, painter);
}

void VerticalBlindShow(const WindowImage* image) {
  TextCellPainter painter;
  VerticalBlindShow(image, painter);
}

void HorizontalBlindShow(const WindowImage* image) {
  TextCellPainter painter;
  HorizontalBlindShow(image, painter);
}

void FadeShow(const WindowImage* image) {
  TextCellPainter painter;
  FadeShow(image, painter, FadeState);
}

}  // namespace qx
