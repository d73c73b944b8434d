// Windows and effects: a stored window shown with an effect, moved, and shown again.
#include "example.h"
#include "screen/clearing.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "windows/demo_windows.h"
#include "windows/effects.h"
#include "windows/engine_globals.h"
#include "windows/positioning.h"
#include "windows/show_window.h"
#include "windows/window_memory.h"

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
