// The window being painted: its source (header, rectangle, cells), the cursor in it, and every
// edit the painter makes, each undoable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <quorvantix/screen/frame_chars.h>
#include <quorvantix/screen/marker_cells.h>
#include <quorvantix/windows/window_source.h>

#include "box_lines.h"

namespace paint {

inline constexpr std::size_t kUndoSteps = 200;

struct Cell {
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;
};

/// A rectangle of cells taken out of a window, row by row.
struct Block {
  int width = 0, height = 0;
  std::vector<Cell> cells;
};

class Canvas {
 public:
  /// A new window of the given rectangle, all NUL cells in `attr`.
  Canvas(std::string entry_name, int x1, int y1, int x2, int y2, std::uint8_t attr);
  explicit Canvas(qx::WindowSource source);

  const qx::WindowSource& Source() const { return source_; }
  int Width() const { return source_.Width(); }
  int Height() const { return source_.Height(); }
  Cell At(int col, int row) const;  ///< from 0 in the window

  // The cursor, from 0 in the window; it stays inside.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void MoveTo(int col, int row);
  void Move(int dcol, int drow);

  /// Writes `ch` at the cursor in `attr` and steps right; in insert mode the rest of the row
  /// moves right first.
  void Type(std::uint8_t ch, std::uint8_t attr, bool insert);
  /// Clears the cell at the cursor (to a blank in `attr`); in insert mode the rest of the row
  /// moves left into it.
  void Erase(std::uint8_t attr, bool insert);
  void Put(std::uint8_t ch, std::uint8_t attr);  ///< at the cursor, the cursor stays
  /// Draws a line from the cursor's cell one step in `arm`'s direction, joining what is there,
  /// and moves the cursor along.
  void DrawLine(Arm arm, Line style, std::uint8_t attr);
  /// The frame of the block between two corners (inclusive, any order) in the characters of
  /// a frame type. A type whose edges are lines is drawn as lines, joined into the lines
  /// already there; any other (blanks, blocks) is written over what is there.
  void FrameBlock(int col1, int row1, int col2, int row2, const qx::FrameChars& frame,
                  std::uint8_t attr);
  /// The cells of the block between two corners (inclusive, any order): each given the
  /// character `ch` when set and the attribute `attr` when set (a fill, a clear, a recolour; a
  /// recolour alone keeps transparent and shadow cells).
  void FillBlock(int col1, int row1, int col2, int row2, std::optional<std::uint8_t> ch,
                 std::optional<std::uint8_t> attr);
  Block CopyBlock(int col1, int row1, int col2, int row2) const;
  /// `block` written with its top-left cell at the cursor, as much of it as fits.
  void Paste(const Block& block);
  /// The window's rectangle moved by (dx, dy) or its lower-right corner by (dw, dh), kept on
  /// the 80 x 25 screen that a source's rectangle lies on (also when the painter's screen has
  /// 43 or 50 rows); cells that come in are NULs in `attr`.
  void MoveRect(int dx, int dy);
  void ResizeRect(int dw, int dh, std::uint8_t attr);

  /// Every attribute through `map` (a colour map of 256 attributes); the transparent and
  /// shadow cells keep theirs, so they stay what they are.
  void Recolour(const std::array<std::uint8_t, 256>& map);
  /// The header: the collection, number, entry name (blank-padded to 12) and class letter.
  void SetHeader(qx::WindowCollection collection, int number, std::string entry_name,
                 char class_letter);

  /// The whole window replaced by `source` (its rectangle and cells) as one change, the
  /// cursor at (col, row).
  void Replace(qx::WindowSource source, int col, int row);

  bool Undo();
  bool Redo();
  std::size_t UndoDepth() const { return undo_.size(); }
  /// Whether the window differs from the one saved last (or opened): undone back to that
  /// state, it is unchanged again.
  bool Modified() const { return state_ != saved_state_; }
  void MarkSaved() { saved_state_ = state_; }
  /// The window is not the one on disk (taken from a recovery copy): no state is the saved one.
  void MarkUnsaved() { saved_state_ = kNoState; }
  /// Counts every change, undo and redo: what the painter compares to see that it has changed.
  std::uint64_t Revision() const { return revision_; }

 private:
  static constexpr std::uint64_t kNoState = ~std::uint64_t{0};
  struct State {
    qx::WindowSource source;
    std::uint64_t id;
  };
  void Record();  ///< before each change: the state to undo to
  void Set(int col, int row, Cell c);

  qx::WindowSource source_;
  int col_ = 0, row_ = 0;
  // Each state of the window has a number of its own, so that one undone back to the saved
  // state is known as that.
  std::uint64_t state_ = 0, saved_state_ = 0, next_state_ = 1, revision_ = 0;
  std::vector<State> undo_, redo_;
  // The arms the cursor's cell really has after a line came into it: a lone arm is shown as a
  // straight line, which a turn out of the cell must not keep.
  std::optional<Arms> entered_;
};

}  // namespace paint
