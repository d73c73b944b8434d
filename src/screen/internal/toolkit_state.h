// What the toolkit's part of the run state needs from the files that keep a piece of it to
// themselves. Not installed: only the toolkit's own sources include it.
#pragma once

namespace qx {

/// Forgets the mouse events counted but not yet handed out (screen/mouse.cpp).
void ForgetMouseEvents();
/// Gives every window a program compiled in the bytes it was compiled with
/// (windows/program_windows.cpp).
void RestoreProgramWindows();

}  // namespace qx
