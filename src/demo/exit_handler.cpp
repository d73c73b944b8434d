// ExitHandler: the demo's exit procedure. Whichever way the program ends, it clears the screen
// and draws the closing notice cell by cell.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

namespace {

// On a heap too small for the shared work buffer the notice is expanded into a block of its own
// size, so that even then the program does not end on a blank screen.
void ShowPlainCopy(const WindowImage* notice) {
  const auto size = static_cast<std::uint16_t>(kImageHeaderSize + CellBytes(notice));
  WindowImage* plain = nullptr;
  QxGetMem(plain, size);
  if (plain == nullptr) return;
  ExpandImage(notice, plain);
  if (WindowError == kErrNone) ShowWindow(6, plain);
  QxFreeMem(plain, size);
}

}  // namespace

void ExitHandler() {
  ExitProc = PreviousExit;
  ClearKb();
  SetColorsN(7, 0);
  ClearScn();
  EffectDelay = 10;
  WindowImage* notice = GetDemoWindow(84);
  ShowWindow(6, notice);
  if (WindowError == kErrNoMemory) ShowPlainCopy(notice);
  CursorOn();
}

}  // namespace qx
