// SflScene: the page on the file library, whose small windows turn into one.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>

namespace qx {

void SflScene() {
  EffectDelay = 0;
  // EffectDelay is state shared with the window code: it is 0 for this first window and 5 from the
  // eight small windows on, and this function does not set it again.
  ShowWindow(2, GetDemoWindow(101));
  Delay(500);
  MoveCursorF(12, 13);
  FastWrite("THIS...", 15, 0, 3);
  EffectDelay = 5;
  Machinery3();
  // Windows 102 to 109 are shown one after another with no delay call in between.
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
