// The cell operation of the display effects on the text screen: runs of image cells copied to
// video memory from VideoBase with TMoveScreen (so transparent and shadow cells keep their
// meaning), and EffectDelay milliseconds of Delay after each step.
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/windows/effects.h>

namespace QUORVANTIX_API qx {

class TextCellPainter final : public CellPainter {
 public:
  void DrawRun(const WindowImage* image, int row, int x1, int x2) override;
  void Wait() override;
};

}  // namespace qx
