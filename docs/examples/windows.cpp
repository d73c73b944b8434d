// Windows and effects: a stored window shown with an effect, moved, and shown again.
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include "example.h"

void Example() {
  qx::InitScreenServices();
  qx::InitWindowEngine();  // the engine's globals and the bottom of the window stack
  qx::CursorOff();
  qx::SetColorsN(7, 0);
  qx::ClearScn();
  qx::EffectDelay = 2;                            // milliseconds after each step of an effect
  qx::WindowImage* intro = qx::GetDemoWindow(3);  // the introduction, 70 x 19 at (6, 4)
  qx::ShowWindow(qx::kEffectExplode, intro);
  qx::PauseKb();
  qx::ClearScn();
  qx::PositionWindow(intro, 1, 7);  // changes the image in place: its new top-left corner
  qx::ShowWindow(qx::kEffectCurtainOpen, intro);
  qx::PauseKb();
}
