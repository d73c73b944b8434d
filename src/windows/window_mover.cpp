// MoveWindow and KeyMoveWindow.
//
// The strip a move uncovers is put back with whole-cell copies, not the transparent move: the
// copy holds screen cells, and a screen cell that happens to look like a transparent marker must
// come back too, or a piece of the window would stay behind. For the same reason, before a window
// with transparent or shadow cells is redrawn, the screen under those cells is taken from the
// copy, so they show what the window covers and not the window's own previous picture.
#include <quorvantix/windows/window_mover.h>

#include <algorithm>
#include <cctype>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/marker_cells.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

namespace {

// Moves a window over the screen one cell at a time, by a single call or under the arrow keys.
// KeyMoveWindow copies the whole screen before it draws the window, passes that copy to MoveWindow
// for each arrow and restores the screen from it at the end. MoveWindow puts back the column or
// row being left, shifts the image's rectangle and has Redraw paint the window there. The copy
// must stay unchanged while the window moves, since every uncovered cell comes from it.
constexpr unsigned kCancelPauseMs = 750;

std::uint8_t* ScreenCell(int col, int row) {
  return Mem().Host(VideoBase) + CellOffset(col, row);
}

// Uses the same CellOffset as the screen, so the copy must have the screen's row layout.
const std::uint8_t* CopyCell(const void* under, int col, int row) {
  return static_cast<const std::uint8_t*>(under) + CellOffset(col, row);
}

// Puts back cells (col, row) .. (col + count - 1, row) from the copy.
void Uncover(const void* under, int col, int row, int count) {
  FMoveScreen(CopyCell(under, col, row), ScreenCell(col, row),
              static_cast<std::uint16_t>(count * 2));
}

bool IsSpecialCell(const std::uint8_t* cell) {
  return IsTransparentCell(cell[0], cell[1]) || IsShadowCell(cell[0], cell[1]);
}

// Draws at the rectangle the image holds now, so the caller positions it first. A packed image is
// expanded again on each call.
void Redraw(char mode, const WindowImage* w, const void* under) {
  const WindowImage* p = PlainImageOf(w);
  if (p == nullptr) return;
  const int width = X2(p) - X1(p) + 1;
  const auto row_bytes = static_cast<std::uint16_t>(width * 2);
  for (int row = Y1(p); row <= Y2(p); ++row) {
    const std::uint8_t* source = ImageData(p) + static_cast<std::size_t>(row - Y1(p)) * row_bytes;
    std::uint8_t* dest = ScreenCell(X1(p), row);
    switch (mode) {
      case kMoveChars:
        CMoveScreen(source, dest, row_bytes);
        break;
      case kMoveAttrs:
        AMoveScreen(source, dest, row_bytes);
        break;
      default: {
        const std::uint8_t* cell = source;
        for (int i = 0; i < width; ++i, cell += 2) {
          // This pass must precede the transparent move; afterwards it would wipe out the shadow
          // cells just drawn.
          if (IsSpecialCell(cell)) Uncover(under, X1(p) + i, row, 1);
        }
        TMoveScreen(source, dest, row_bytes);
        break;
      }
    }
  }
}

}  // namespace

std::uint16_t ScreenCopyBytes() {
  // Rows count as at least 80 columns: 40 columns by 25 rows still need 80 * 25 * 2 = 4000 bytes,
  // while 132 by 43 need 11352.
  return static_cast<std::uint16_t>(std::max<int>(ScreenCols, 80) * ScreenRows * 2);
}

void MoveWindow(char dir, char mode, WindowImage* w, const void* under, bool& moved) {
  moved = false;
  if (w == nullptr || under == nullptr) {
    WindowError = kErrNil;
    return;
  }
  if (!RectOnScreen(w) || !CellBytesMatchRect(w)) {
    WindowError = kErrBadImage;
    return;
  }
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  mode = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
  dir = static_cast<char>(std::toupper(static_cast<unsigned char>(dir)));
  const int x1 = X1(w), y1 = Y1(w), x2 = X2(w), y2 = Y2(w);
  const int width = x2 - x1 + 1;
  int new_x = x1, new_y = y1;
  switch (dir) {
    case 'R':
      // x1 + width is the right edge after the move. With 80 columns, a window ending at 78 gives
      // 79 and moves; one ending at 79 gives 80 and stays.
      if (x1 + width >= ScreenCols) break;
      // Moving right frees only the old left column; the redraw covers the rest of the old place.
      for (int row = y1; row <= y2; ++row) Uncover(under, x1, row, 1);
      new_x = x1 + 1;
      break;
    case 'L':
      if (x1 <= ScreenLeft) break;
      for (int row = y1; row <= y2; ++row) Uncover(under, x2, row, 1);
      new_x = x1 - 1;
      break;
    case 'D':
      // The same limit for rows: with 25 rows the bottom edge gets no further than row 24.
      if (y1 + (y2 - y1 + 1) >= ScreenRows) break;
      Uncover(under, x1, y1, width);
      new_y = y1 + 1;
      break;
    case 'U':
      if (y1 <= ScreenTop) break;
      Uncover(under, x1, y2, width);
      new_y = y1 - 1;
      break;
    default:
      break;
  }
  // At a screen limit or for an unknown direction both values are unchanged, so nothing is drawn
  // and WindowError is still 0.
  if (new_x != x1 || new_y != y1) {
    PositionWindow(w, static_cast<std::int16_t>(new_x), static_cast<std::int16_t>(new_y));
    Redraw(mode, w, under);
    moved = true;
  }
  WindowError = kErrNone;
}

void KeyMoveWindow(WindowImage* w, bool& cancelled) {
  cancelled = false;
  if (w == nullptr) {
    WindowError = kErrNil;
    return;
  }
  const auto start_x = static_cast<std::int16_t>(X1(w));
  const auto start_y = static_cast<std::int16_t>(Y1(w));
  bool has_moved = false;

  // Kept in a variable because QxFreeMem must be given the same size the block was allocated with.
  const std::uint16_t copy_bytes = ScreenCopyBytes();
  void* copy = nullptr;
  QxGetMem(copy, copy_bytes);
  // QxGetMem has already set WindowError, and neither screen nor cursor has been touched yet.
  if (copy == nullptr) return;

  std::int16_t shape_start = 0, shape_end = 0;
  GetCursor(shape_start, shape_end);
  CursorOff();
  SnapShot(kSnapSave, copy);

  NormalShow(w);
  if (WindowError != kErrNone) {
    // Saved because a successful QxFreeMem sets WindowError to 0, which would hide why the image
    // could not be shown.
    const std::uint16_t error = WindowError;
    SnapShot(kSnapRestore, copy);
    QxFreeMem(copy, copy_bytes);
    SetCursor(shape_start, shape_end);
    WindowError = error;
    return;
  }

  std::uint8_t scan = 0, ch = 0;
  do {
    ReadKb(scan, ch);
    // 0 means no arrow: other keys move nothing, and the loop goes on unless the key was Enter or
    // Esc.
    char dir = 0;
    switch (scan) {
      case kScanRight:
        dir = 'R';
        break;
      case kScanLeft:
        dir = 'L';
        break;
      case kScanUp:
        dir = 'U';
        break;
      case kScanDown:
        dir = 'D';
        break;
      default:
        break;
    }
    if (dir != 0) {
      bool moved = false;
      MoveWindow(dir, kMoveBoth, w, copy, moved);
      // Stays true once any step succeeded, so a window moved right and then back left still
      // counts as moved.
      has_moved = has_moved || moved;
    }
  } while (scan != kScanEnter && scan != kScanEsc);

  if (scan == kScanEsc && has_moved) {
    // The screen is restored first; otherwise the window's picture at its last place would remain
    // beside the one at the start.
    SnapShot(kSnapRestore, copy);
    PositionWindow(w, start_x, start_y);
    NormalShow(w);
    Delay(kCancelPauseMs);
    cancelled = true;
  }
  // Runs after Enter and Esc alike: the window leaves the screen, and after Enter only its
  // rectangle keeps the new place.
  SnapShot(kSnapRestore, copy);
  QxFreeMem(copy, copy_bytes);
  SetCursor(shape_start, shape_end);
}

}  // namespace qx
