// The painter's edits on the window's cells and rectangle, and their undo history.
#include "canvas.h"

#include <algorithm>
#include <utility>

namespace paint {

namespace {

// A source's rectangle lies on the 80 x 25 screen, whatever rows the painter's screen has.
constexpr int kScreenCols = 80, kScreenRows = 25;

// The place of cell (col, row) of a window `width` wide, counted in cells.
std::size_t CellIndex(int col, int row, int width) {
  // With a width of 40, cell (3, 2) is 2 * 40 + 3 = 83. A cell is a character byte and an
  // attribute byte, so callers double this (166 and 167); for column 0 of the row past the last it
  // is the cell count.
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(col);
}

std::size_t ArmIndex(Arm a) {
  return static_cast<std::size_t>(a);
}

}  // namespace

Canvas::Canvas(std::string entry_name, int x1, int y1, int x2, int y2, std::uint8_t attr) {
  entry_name.resize(12, ' ');
  source_.entry_name = std::move(entry_name);
  source_.number = 1;
  source_.x1 = x1, source_.y1 = y1, source_.x2 = x2, source_.y2 = y2;
  // Width and Height come from the rectangle, so the corners have to be set first. Corners 21..60
  // by 7..18 make 40 x 12 cells, 960 bytes.
  source_.cells.assign(CellIndex(0, Height(), Width()) * 2, 0);
  for (std::size_t i = 1; i < source_.cells.size(); i += 2) source_.cells[i] = attr;
}

Canvas::Canvas(qx::WindowSource source) : source_(std::move(source)) {}

Cell Canvas::At(int col, int row) const {
  const auto i = CellIndex(col, row, Width()) * 2;
  return {source_.cells[i], source_.cells[i + 1]};
}

void Canvas::Set(int col, int row, Cell c) {
  const auto i = CellIndex(col, row, Width()) * 2;
  source_.cells[i] = c.ch;
  source_.cells[i + 1] = c.attr;
}

void Canvas::MoveTo(int col, int row) {
  col_ = std::clamp(col, 0, Width() - 1);
  row_ = std::clamp(row, 0, Height() - 1);
  entered_.reset();
}

void Canvas::Move(int dcol, int drow) {
  MoveTo(col_ + dcol, row_ + drow);
}

// Edits call this after their early returns and before touching source_, so one turned away there
// costs no undo step. Each step holds a copy of the whole source.
void Canvas::Record() {
  undo_.push_back({source_, state_});
  if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
  redo_.clear();
  // Numbers are not reused, even after an undo: saved at state 3, undone to 2 and then edited, the
  // window gets 4, so Modified does not take it for the saved one.
  state_ = next_state_++;
  ++revision_;
}

void Canvas::Type(std::uint8_t ch, std::uint8_t attr, bool insert) {
  Record();
  if (insert) {
    // From the right end, so each cell is read before it is overwritten; the row's last cell drops
    // off. The other way round, the cursor's cell would be copied along the rest of the row.
    for (int c = Width() - 1; c > col_; --c) Set(c, row_, At(c - 1, row_));
  }
  Set(col_, row_, {ch, attr});
  Move(1, 0);
}

void Canvas::Erase(std::uint8_t attr, bool insert) {
  Record();
  if (insert) {
    for (int c = col_; c + 1 < Width(); ++c) Set(c, row_, At(c + 1, row_));
    Set(Width() - 1, row_, {' ', attr});
  } else {
    Set(col_, row_, {' ', attr});
  }
}

void Canvas::Put(std::uint8_t ch, std::uint8_t attr) {
  Record();
  Set(col_, row_, {ch, attr});
}

void Canvas::DrawLine(Arm arm, Line style, std::uint8_t attr) {
  const int dc = arm == Arm::kLeft ? -1 : arm == Arm::kRight ? 1 : 0;
  const int dr = arm == Arm::kUp ? -1 : arm == Arm::kDown ? 1 : 0;
  const int to_col = col_ + dc, to_row = row_ + dr;
  if (to_col < 0 || to_row < 0 || to_col >= Width() || to_row >= Height()) return;
  Record();
  // After a line drawn right into an empty cell, entered_ holds just a left arm, though the cell
  // shows a full horizontal line. Turning down then makes a corner; read back from the character,
  // the line's right arm would make it a tee.
  Arms here = entered_.value_or(ArmsOf(At(col_, row_).ch).value_or(Arms{}));
  here[ArmIndex(arm)] = style;
  Set(col_, row_, {BoxChar(here, style), attr});
  Arms there = ArmsOf(At(to_col, to_row).ch).value_or(Arms{});
  there[ArmIndex(Opposite(arm))] = style;
  Set(to_col, to_row, {BoxChar(there, style), attr});
  // Set directly, since MoveTo would clear entered_; the range was checked above.
  col_ = to_col, row_ = to_row;
  entered_ = there;
}

void Canvas::FrameBlock(int col1, int row1, int col2, int row2, const qx::FrameChars& frame,
                        std::uint8_t attr) {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  if (col1 == col2 || row1 == row2) return;
  Record();
  const auto part = [&](qx::FramePart p) { return static_cast<std::uint8_t>(frame[p]); };
  const std::optional<Arms> top = ArmsOf(part(qx::kFrameTop));
  const std::optional<Arms> left = ArmsOf(part(qx::kFrameLeft));
  // One arm of the top edge and one of the left give the styles of the whole frame: a double top
  // with single sides has across kDouble and down kSingle. If either edge lacks that arm, the
  // characters are written as given.
  const Line across = top ? (*top)[ArmIndex(Arm::kLeft)] : Line::kNone;
  const Line down = left ? (*left)[ArmIndex(Arm::kUp)] : Line::kNone;
  if (across == Line::kNone || down == Line::kNone) {
    Set(col1, row1, {part(qx::kFrameUpperLeft), attr});
    Set(col2, row1, {part(qx::kFrameUpperRight), attr});
    Set(col2, row2, {part(qx::kFrameLowerRight), attr});
    Set(col1, row2, {part(qx::kFrameLowerLeft), attr});
    for (int c = col1 + 1; c < col2; ++c) {
      Set(c, row1, {part(qx::kFrameTop), attr});
      Set(c, row2, {part(qx::kFrameBottom), attr});
    }
    for (int r = row1 + 1; r < row2; ++r) {
      Set(col1, r, {part(qx::kFrameLeft), attr});
      Set(col2, r, {part(qx::kFrameRight), attr});
    }
    entered_.reset();
    return;
  }
  // Lines: each cell gets the arms of the frame on top of those it has.
  auto join = [&](int c, int r, Arm horizontal, Arm vertical) {
    Arms joined = ArmsOf(At(c, r).ch).value_or(Arms{});
    joined[ArmIndex(horizontal)] = across;
    joined[ArmIndex(vertical)] = down;
    Set(c, r, {BoxChar(joined, across), attr});
  };
  auto join_line = [&](int c, int r, Arm a, Arm b, Line style) {
    // Arms already in the cell stay unless the frame sets the same ones: a single side crossing a
    // single horizontal line adds up and down to left and right, which gives a cross.
    Arms joined = ArmsOf(At(c, r).ch).value_or(Arms{});
    joined[ArmIndex(a)] = style;
    joined[ArmIndex(b)] = style;
    Set(c, r, {BoxChar(joined, style), attr});
  };
  join(col1, row1, Arm::kRight, Arm::kDown);
  join(col2, row1, Arm::kLeft, Arm::kDown);
  join(col1, row2, Arm::kRight, Arm::kUp);
  join(col2, row2, Arm::kLeft, Arm::kUp);
  for (int c = col1 + 1; c < col2; ++c) {
    join_line(c, row1, Arm::kLeft, Arm::kRight, across);
    join_line(c, row2, Arm::kLeft, Arm::kRight, across);
  }
  for (int r = row1 + 1; r < row2; ++r) {
    join_line(col1, r, Arm::kUp, Arm::kDown, down);
    join_line(col2, r, Arm::kUp, Arm::kDown, down);
  }
  entered_.reset();
}

void Canvas::FillBlock(int col1, int row1, int col2, int row2, std::optional<std::uint8_t> ch,
                       std::optional<std::uint8_t> attr) {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  Record();
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      const paint::Cell was = At(c, r);
      // A recolour leaves transparent and shadow cells what they are.
      if (!ch && (qx::IsTransparentCell(was.ch, was.attr) || qx::IsShadowCell(was.ch, was.attr)))
        continue;
      Set(c, r, {ch.value_or(was.ch), attr.value_or(was.attr)});
    }
  }
}

Block Canvas::CopyBlock(int col1, int row1, int col2, int row2) const {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  Block b{col2 - col1 + 1, row2 - row1 + 1, {}};
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) b.cells.push_back(At(c, r));
  }
  return b;
}

void Canvas::Paste(const Block& block) {
  if (block.cells.empty()) return;
  Record();
  // Clipped at the right and bottom edges: a block 10 wide at column 35 of a window 40 wide writes
  // 5 columns. The block is indexed by its own width, not the window's.
  for (int r = 0; r < block.height && row_ + r < Height(); ++r) {
    for (int c = 0; c < block.width && col_ + c < Width(); ++c) {
      Set(col_ + c, row_ + r, block.cells[CellIndex(c, r, block.width)]);
    }
  }
}

void Canvas::MoveRect(int dx, int dy) {
  // Keeps x1 at 1 or more and x2 at 80 or less: for 21..60, dx is held to -20..20. The bounds stay
  // in order, as std::clamp requires, while the window is at most 80 wide.
  dx = std::clamp(dx, 1 - source_.x1, kScreenCols - source_.x2);
  dy = std::clamp(dy, 1 - source_.y1, kScreenRows - source_.y2);
  if (dx == 0 && dy == 0) return;
  Record();
  source_.x1 += dx, source_.x2 += dx, source_.y1 += dy, source_.y2 += dy;
}

void Canvas::ResizeRect(int dw, int dh, std::uint8_t attr) {
  const int width = std::clamp(Width() + dw, 1, kScreenCols - source_.x1 + 1);
  const int height = std::clamp(Height() + dh, 1, kScreenRows - source_.y1 + 1);
  if (width == Width() && height == Height()) return;
  Record();
  // The old cells and size are taken before the corners change, since Width and Height follow the
  // corners and the rows start elsewhere afterwards: from 40 to 50 wide, cell (3, 2) goes from 83
  // to 103.
  qx::WindowSource old = source_;
  const int old_width = Width(), old_height = Height();
  source_.x2 = source_.x1 + width - 1;
  source_.y2 = source_.y1 + height - 1;
  source_.cells.assign(CellIndex(0, height, width) * 2, 0);
  source_.letters.assign(CellIndex(0, height, width), 0);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const auto to = CellIndex(c, r, width);
      if (r < old_height && c < old_width) {
        const auto from = CellIndex(c, r, old_width);
        source_.cells[to * 2] = old.cells[from * 2];
        source_.cells[to * 2 + 1] = old.cells[from * 2 + 1];
        // The old letters may be fewer than the cells, or none; those lacking stay 0.
        if (from < old.letters.size()) source_.letters[to] = old.letters[from];
      } else {
        source_.cells[to * 2 + 1] = attr;
      }
    }
  }
  MoveTo(col_, row_);
}

void Canvas::Recolour(const std::array<std::uint8_t, 256>& map) {
  Record();
  for (std::size_t i = 0; i + 1 < source_.cells.size(); i += 2) {
    const std::uint8_t ch = source_.cells[i];
    const std::uint8_t attr = source_.cells[i + 1];
    if (qx::IsTransparentCell(ch, attr) || qx::IsShadowCell(ch, attr)) continue;
    source_.cells[i + 1] = map[attr];
  }
}

void Canvas::SetHeader(qx::WindowCollection collection, int number, std::string entry_name,
                       char class_letter) {
  // Padded before comparing, because the names stored by this class are padded too; otherwise an
  // unchanged short name would count as an edit.
  entry_name.resize(12, ' ');
  if (collection == source_.collection && number == source_.number &&
      entry_name == source_.entry_name && class_letter == source_.class_letter) {
    return;
  }
  Record();
  source_.collection = collection;
  source_.number = number;
  source_.entry_name = std::move(entry_name);
  source_.class_letter = class_letter;
}

void Canvas::Replace(qx::WindowSource source, int col, int row) {
  Record();
  source_ = std::move(source);
  MoveTo(col, row);
}

bool Canvas::Undo() {
  if (undo_.empty()) return false;
  State& back = undo_.back();
  // The current window goes to redo_ with its number while the older one moves in with its own,
  // all before pop_back destroys `back`. Record is not used here, as it would clear redo_.
  redo_.push_back({std::exchange(source_, std::move(back.source)), std::exchange(state_, back.id)});
  undo_.pop_back();
  ++revision_;
  // The cursor is not part of a State, and the restored window may be smaller, so it is clamped
  // again.
  MoveTo(col_, row_);
  return true;
}

bool Canvas::Redo() {
  if (redo_.empty()) return false;
  State& back = redo_.back();
  // No trimming is needed: undo and redo pass states between the two lists, and Record empties
  // redo_, so together they hold at most 200.
  undo_.push_back({std::exchange(source_, std::move(back.source)), std::exchange(state_, back.id)});
  redo_.pop_back();
  ++revision_;
  MoveTo(col_, row_);
  return true;
}

}  // namespace paint
