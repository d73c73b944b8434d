// SflScene: the page on the file library, whose small windows turn into one.
#include "demo/demo_services.h"
#include "demo/scenes.h"
#include "platform/console.h"
#include "screen/cursor.h"
#include "screen/fast_write.h"
#include "sound/effects.h"
#include "windows/demo_windows.h"
#include "windows/engine_globals.h"
#include "windows/show_window.h"

namespace qx {

void SflScene() {
  EffectDelay = 0;
  ShowWindow(2, GetDemoWindow(101));
  Delay(500);
  MoveCursorF(12, 13);
  FastWrite("THIS...", 15, 0, 3);
  EffectDelay = 5;
  Machinery3();
  for (int n = 102; n <= 109; ++n) ShowWindow(6, GetDemoWindow(n));
  MoveCursorF(38, 13);
  FastWrite("BECOMES THIS", 15, 0, 3);
  Zoink();
  ShowWindow(1, GetDemoWindow(110));
  Delay(300);
  ShowWindow(5, GetDemoWindow(111));
  WaitForKey();
}

}  // namespace qx
