// BoxGridScene: 25 boxes each appear at the centre and fly to their place in the grid.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

void BoxGridScene() {
  ClearScnHome();
  ShowWindow(1, DemoWindows[55]);
  Delay(1000);
  EffectDelay = 10;
  for (int n = 56; n <= 80; ++n) {
    WindowImage* box = DemoWindows[n];
    const std::int16_t home_x = X1(box), home_y = Y1(box);
    PositionWindow(box, 33, 10);
    PushShowWindow(0, box);
    PositionWindow(box, home_x, home_y);
    Delay(300);
    PopWindow(3);
    ShowWindow(2, box);
    Delay(200);
  }
  PressAnyKeyPrompt();
}

}  // namespace qx
