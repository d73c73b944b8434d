// Drawing the screen onto the recording's picture, from the last picture.
#include <quorvantix/frontends/record/screen_canvas.h>

#include <algorithm>

namespace qx {

// Grows the box to the smallest one covering both: {0,0,8,16} and {16,0,24,16} give {0,0,24,16}.
// An empty box must not stretch the result.
void PixelBox::Add(const PixelBox& b) {
  if (b.Empty()) return;
  if (Empty()) {
    *this = b;
    return;
  }
  x0 = std::min(x0, b.x0);
  y0 = std::min(y0, b.y0);
  x1 = std::max(x1, b.x1);
  y1 = std::max(y1, b.y1);
}

ScreenCanvas::ScreenCanvas(unsigned width, unsigned height) {
  canvas_.Resize(width, height);
}

namespace {

// True only for two text screens whose cells fall on the same pixels. The font is compared by the
// address of its rows, not their content, so a font at another address means drawing everything
// again.
bool SameGeometry(const DisplayView& a, const TextLayout& la, const DisplayView& b,
                  const TextLayout& lb) {
  return !a.graphics && !b.graphics && a.video_enabled && b.video_enabled && a.cols == b.cols &&
         a.rows == b.rows && a.mono == b.mono && a.blink == b.blink &&
         a.cells.size() == b.cells.size() && la.cols == lb.cols && la.rows == lb.rows &&
         la.char_width == lb.char_width && la.dot_width == lb.dot_width &&
         la.font.height == lb.font.height && la.font.rows.data() == lb.font.rows.data();
}

}  // namespace

// Updates frame_ in place by comparing the view with last_. Nullopt means the old raster cannot be
// reused and Draw must render it all; an empty box means that nothing changed.
std::optional<PixelBox> ScreenCanvas::RedrawCells(const DisplayView& view, const TextLayout& layout,
                                                  BlinkPhase phase) {
  const DisplayView& old = last_.view();
  if (!drawn_ || !SameGeometry(old, last_layout_, view, layout) || frame_.width != layout.Width() ||
      frame_.height != layout.Height()) {
    return std::nullopt;
  }
  const unsigned cw = layout.CellWidth(), ch = layout.font.height;
  PixelBox box;
  auto mark = [&](unsigned col, unsigned row) {
    // The right and bottom edges are exclusive: with 8 x 16 cells, column 2 of row 1 marks
    // {16,16,24,32}.
    box.Add({col * cw, row * ch, (col + 1) * cw, (row + 1) * ch});
  };
  const bool text_phase_changed = phase.text_on != last_phase_.text_on;
  const std::size_t cells = std::size_t{layout.cols} * layout.rows;
  for (std::size_t i = 0; i < cells && 2 * i + 1 < view.cells.size(); ++i) {
    const std::uint8_t c = view.cells[2 * i], a = view.cells[2 * i + 1];
    // A cell with attribute bit 80h changes its look when the blink phase flips, though its bytes
    // stay the same.
    const bool changed = c != old.cells[2 * i] || a != old.cells[2 * i + 1] ||
                         (text_phase_changed && view.blink && (a & 0x80) != 0);
    if (!changed) continue;
    const auto col = static_cast<unsigned>(i % layout.cols),
               row = static_cast<unsigned>(i / layout.cols);
    RenderCell(layout, c, a, view.mono, view.blink, phase, col, row, frame_);
    mark(col, row);
  }
  // The cursor's old cell is drawn again without it, the new one with it.
  const bool cursor_moved =
      old.cursor_col != view.cursor_col || old.cursor_row != view.cursor_row ||
      old.cursor_start != view.cursor_start || old.cursor_end != view.cursor_end ||
      old.cursor_hidden != view.cursor_hidden || phase.cursor_on != last_phase_.cursor_on;
  // Cells drawn above may have painted over a cursor that did not move, so it is drawn again. It
  // needs no mark then, as a changed cell under it is marked already.
  if (cursor_moved || !box.Empty()) {
    const std::size_t at = std::size_t{old.cursor_row} * layout.cols + old.cursor_col;
    // The column is checked by itself because the index would run on into the next row: column 80
    // of row 0 on 80 columns is cell 80, the first of row 1.
    if (old.cursor_col < layout.cols && old.cursor_row < layout.rows &&
        2 * at + 1 < view.cells.size()) {
      // Drawn from the new view, since the character may have changed as well, and before the new
      // cursor, which must end on top if both share a cell.
      RenderCell(layout, view.cells[2 * at], view.cells[2 * at + 1], view.mono, view.blink, phase,
                 old.cursor_col, old.cursor_row, frame_);
      if (cursor_moved) mark(old.cursor_col, old.cursor_row);
    }
    if (view.cursor_col < layout.cols && view.cursor_row < layout.rows) {
      RenderCursorCell(view, layout, phase, frame_);
      if (cursor_moved) mark(view.cursor_col, view.cursor_row);
    }
  }
  return box;
}

// Takes a box in raster pixels and returns the one written in picture pixels. The start is rounded
// down and the end up, so that no partly covered pixel stays stale: at 640 to 960 wide, x 3 to 5
// becomes 4 to 8.
PixelBox ScreenCanvas::Copy(const PixelBox& r) {
  if (r.Empty() || place_.w <= 0 || place_.h <= 0) return {};
  const auto pw = static_cast<unsigned>(place_.w), ph = static_cast<unsigned>(place_.h);
  const auto px = static_cast<unsigned>(place_.x), py = static_cast<unsigned>(place_.y);
  // The picture's pixels whose raster pixel lies in `r`.
  const PixelBox out{px + r.x0 * pw / frame_.width, py + r.y0 * ph / frame_.height,
                     px + (r.x1 * pw + frame_.width - 1) / frame_.width,
                     py + (r.y1 * ph + frame_.height - 1) / frame_.height};
  const unsigned x1 = std::min(out.x1, canvas_.width), y1 = std::min(out.y1, canvas_.height);
  for (unsigned y = out.y0; y < y1; ++y) {
    const unsigned fy = std::min((y - py) * frame_.height / ph, frame_.height - 1);
    std::uint32_t* dst = &canvas_.pixels[std::size_t{y} * canvas_.width];
    const std::uint32_t* src = &frame_.pixels[std::size_t{fy} * frame_.width];
    // At equal width, each row is copied as one run; otherwise each pixel takes the nearest raster
    // pixel at or before it.
    if (pw == frame_.width) {
      std::copy(src + (out.x0 - px), src + (x1 - px), dst + out.x0);
      continue;
    }
    for (unsigned x = out.x0; x < x1; ++x) {
      dst[x] = src[std::min((x - px) * frame_.width / pw, frame_.width - 1)];
    }
  }
  return {out.x0, out.y0, x1, y1};
}

PixelBox ScreenCanvas::Draw(const DisplayView& view, const TextLayout& layout, BlinkPhase phase) {
  std::optional<PixelBox> box = RedrawCells(view, layout, phase);
  if (!box) RenderDisplay(view, layout, phase, frame_);
  // Kept for the next call's comparison, so this must come after RedrawCells has read the old
  // state.
  last_.Assign(view);
  last_layout_ = layout;
  last_phase_ = phase;
  drawn_ = true;
  const PictureRect place =
      FitFrame(frame_, static_cast<int>(canvas_.width), static_cast<int>(canvas_.height));
  // A partial copy is right only while the raster sits where it did; if it moved or was resized,
  // the old picture would show around it.
  if (box && place == place_) return Copy(*box);
  // Everything again, on black where the raster does not reach.
  place_ = place;
  std::fill(canvas_.pixels.begin(), canvas_.pixels.end(), 0);
  Copy({0, 0, frame_.width, frame_.height});
  return {0, 0, canvas_.width, canvas_.height};
}

}  // namespace qx
