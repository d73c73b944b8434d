// FeatureBoxesScene: the last scene, 23 feature boxes stacked and then popped.
#include "demo/demo_services.h"
#include "demo/demo_windows.h"
#include "demo/scenes.h"
#include "platform/console.h"
#include "screen/clearing.h"
#include "sound/effects.h"
#include "windows/window_stack.h"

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
