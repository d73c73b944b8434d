// The interactive window mover: MoveWindow shifts a shown window by one cell, putting back what
// it uncovers from a copy of the whole screen; KeyMoveWindow lets the user drag a window with
// the arrow keys and always leaves the screen as it found it.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// Redraw modes of MoveWindow (lower case counts as upper case).
inline constexpr char kMoveChars = 'C';  ///< characters only, the screen keeps its attributes
inline constexpr char kMoveAttrs = 'A';  ///< attributes only, the screen keeps its characters
inline constexpr char kMoveBoth =
    'B';  ///< any other letter: whole cells through the transparent move

/// The bytes of the screen copy KeyMoveWindow takes: rows of 160 bytes, as the window engine
/// addresses the screen, for ScreenRows rows (at least ScreenCols x ScreenRows x 2).
std::uint16_t ScreenCopyBytes();

/// Moves W one cell in direction `dir` ('U', 'D', 'L', 'R', either case; anything else moves
/// nothing) when the screen allows it: right and down the window stops one short of the last
/// column and row, left and up it reaches column and row 1. The uncovered column or row is put
/// back from `under` (a screen copy of ScreenCopyBytes bytes taken before W was drawn), W's
/// rectangle moves with PositionWindow and W is drawn at its new place. `moved` tells whether it
/// moved. WindowError 0; 93 for a nil W or copy and 94 for an image whose rectangle or sizes
/// are not right, both without any change.
void MoveWindow(char dir, char mode, WindowImage* w, const void* under, bool& moved);

/// Shows W and moves it for each arrow key (by scan code, so the keypad arrows count too) until
/// Enter, which keeps the new place in W's rectangle, or Esc, which shows W back at its starting
/// place for 750 ms when it had moved. `cancelled` is true only after Esc with moves. Afterwards
/// the screen and the cursor shape are exactly as before the call. Without memory for the screen
/// copy WindowError is 92, `cancelled` false, and nothing is read or drawn; an image that cannot
/// be shown gives its error from NormalShow the same way.
void KeyMoveWindow(WindowImage* w, bool& cancelled);

}  // namespace qx
