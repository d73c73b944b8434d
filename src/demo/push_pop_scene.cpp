// PushPopScene: eight windows stacked one over the other, then unstacked with the fade.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

void PushPopScene() {
  ClearScnHome();
  ShowWindow(1, DemoWindows[15]);
  WaitForKey();
  ClearScnHome();
  for (int n = 16; n <= 23; ++n) {
    PushShowWindow(0, DemoWindows[n]);
    Delay(2000);
  }
  Delay(5000);
  for (int i = 0; i < 8; ++i) {
    Delay(1000);
    PopWindow(7);
  }
}

}  // namespace qx
