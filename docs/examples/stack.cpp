// The window stack: windows pushed over each other, each saving the screen under it, then
// popped in the reverse order, each pop giving back what was there.
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_stack.h>
#include "example.h"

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
