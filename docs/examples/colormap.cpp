// Colour maps: a 256-entry table that replaces each attribute of a window by another, built
// here by the editor's own operations (EditColorMap lets the user build one interactively).
#include <numeric>

#include <quorvantix/colormap/colour_changes.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include "example.h"

void Example() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(7, 0);
  qx::ClearScn();
  qx::WindowImage* intro = qx::GetDemoWindow(3);
  qx::ShowWindow(0, intro);
  qx::PauseKb();
  qx::ColorMapTable map;
  std::iota(map.begin(), map.end(), 0);     // the identity: every attribute stays
  qx::ChangeBackgrounds(map, 1, 4, false);  // every blue background becomes red
  qx::ChangeForegrounds(map, 14, 15);       // and yellow text white
  qx::ColorMap(intro, map);                 // changes the image in place
  qx::ShowWindow(0, intro);
  qx::PauseKb();
}
