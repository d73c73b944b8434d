// ColourAndMoveScene.
//
// The texts are written with FastString, which keeps the attributes on the screen, so the
// colours are set before the screen is cleared: the cleared screen carries them and the texts
// show in light green, then light cyan, as meant.
#include <quorvantix/demo/colour_and_move_scene.h>

#include <quorvantix/colormap/edit_color_map.h>
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/window_mover.h>

namespace qx {

void ColourAndMoveScene() {
  SetColorsN(10, 0);
  ClearScnHome();
  NewLine();
  FastString("Would you like your users to change window colors or positions in your", 2);
  FastString("programs?", 2);
  NewLine();
  FastString("Just ONE Quorvantix instruction can do this...", 2);
  PressAnyKeyPrompt();

  WindowImage* intro = DemoWindows[3];
  ColorMapTable map{};
  bool flag = false;  // the editor's Submitted, then the mover's Cancelled: neither is looked at
  WindowError = kErrNone;
  EditColorMap(intro, map, flag);
  if (WindowError != kErrNone) ReportWindowError();
  // Applied also after Esc: the map keeps the changes made before it.
  ColorMap(intro, map);
  if (WindowError != kErrNone) ReportWindowError();

  SetColorsN(11, 0);
  ClearScnHome();
  NewLine();
  FastString("You can also move windows, dynamically.  Use the Arrow Keys.", 2);
  FastString("Then Press Enter To Continue With Demo.", 1);
  EffectDelay = 0;
  KeyMoveWindow(intro, flag);

  SetColorsN(7, 0);
  ClearScnHome();
}

}  // namespace qx
