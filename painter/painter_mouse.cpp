// The painter's mouse: the cursor put where the left button goes down in the window, a block
// marked by dragging from there, the colour of a cell taken with the right button, and the
// menu bar opened from the status line.
#include <algorithm>

#include <quorvantix/windows/window_source.h>

#include "painter.h"

namespace paint {

void Painter::Mouse(const qx::MouseEvent& e) {
  // A word on the status line stays until the next press, so that a click can leave one.
  if (e.kind == qx::MouseEvent::Kind::kPress) note_.clear();
  const qx::WindowSource& w = canvas_.Source();
  const int col = e.x - w.x1, row = e.y - w.y1;
  const bool inside = col >= 0 && row >= 0 && col < canvas_.Width() && row < canvas_.Height();
  constexpr std::uint8_t kLeft = 0, kRight = 1;
  switch (e.kind) {
    case qx::MouseEvent::Kind::kPress:
      if (e.button == kLeft && inside) {
        marking_ = false;  // a new press starts afresh; a drag from it marks again
        canvas_.MoveTo(col, row);
        dragging_ = true;
        press_col_ = col;
        press_row_ = row;
      } else if (e.button == kLeft && e.y == StatusRow()) {
        Execute(MenuBar());
      } else if (e.button == kRight && inside) {
        attr_ = canvas_.At(col, row).attr;
        note_ = "colour taken";
      }
      return;
    case qx::MouseEvent::Kind::kDrag: {
      if (!dragging_ || (e.button & 1) == 0) return;
      // The block runs from the cell pressed to the one under the pointer, kept in the window.
      const int to_col = std::clamp(col, 0, canvas_.Width() - 1);
      const int to_row = std::clamp(row, 0, canvas_.Height() - 1);
      if (!marking_ && to_col == press_col_ && to_row == press_row_) return;
      marking_ = true;
      mark_col_ = press_col_;
      mark_row_ = press_row_;
      canvas_.MoveTo(to_col, to_row);
      return;
    }
    case qx::MouseEvent::Kind::kRelease:
      if (e.button == kLeft) dragging_ = false;
      return;
  }
}

}  // namespace paint
