// The window stack: windows pushed over each other, each saving the screen under it, then
// popped in the reverse order, each pop giving back what was there.
#include "example.h"
#include "screen/clearing.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/fast_write.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "windows/demo_windows.h"
#include "windows/effects.h"
#include "windows/window_memory.h"
#include "windows/window_stack.h"

void Example() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(14, 1);
  qx::ClearScn();
  qx::FastWrite("The screen before the pushes.", 14, 1, qx::kCursorAfterText);
  for (int number : {17, 18, 19, 20}) {
    qx::PushShowWindow(qx::kEffectCurtainOpen, qx::GetDemoWindow(number));
  }
  qx::PauseKb();
  qx::PopWindow(qx::kEffectVerticalBlind);  // window 20 goes, 19 is on top again
  qx::PopWindow(qx::kEffectVerticalBlind);
  qx::PauseKb();
  qx::PopWindow(qx::kEffectFade);
  qx::PopWindow(0);  // at once
  qx::PauseKb();
}
