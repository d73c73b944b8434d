// FeatureBoxesScene: the last scene, 23 feature boxes stacked and then popped.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

void FeatureBoxesScene() {
  ClearScnHome();
  for (int n = 32; n <= 54; ++n) {
    PushShowWindow(0, DemoWindows[n]);
    Delay(750);
  }
  WaitForKey();
  for (int i = 0; i < 23; ++i) {
    PopWindow(1);
    Click();
  }
  Zoink();
}

}  // namespace qx
