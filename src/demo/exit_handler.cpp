// ExitHandler: the demo's exit procedure. Whichever way the program ends, it clears the screen
// and draws the closing notice cell by cell.
#include "demo/demo_services.h"
#include "screen/clearing.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/keys.h"
#include "windows/demo_windows.h"
#include "windows/engine_globals.h"
#include "windows/show_window.h"

namespace qx {

ExitProcedure PreviousExit = nullptr;

void ExitHandler() {
  ExitProc = PreviousExit;
  ClearKb();
  SetColorsN(7, 0);
  ClearScn();
  EffectDelay = 10;
  ShowWindow(6, GetDemoWindow(84));
  CursorOn();
}

}  // namespace qx
