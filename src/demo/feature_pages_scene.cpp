// FeaturePagesScene: five full-screen pages of the toolkit's routines, then two screens of the
// maker's tools.
#include <array>
#include <utility>

#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/windows/show_window.h>

namespace qx {

void FeaturePagesScene() {
  // Each pair is a show effect and a window number: {2, 10} shows window 10 with effect 2.
  constexpr std::array<std::pair<std::uint8_t, int>, 5> kPages{
      {{2, 10}, {1, 11}, {6, 12}, {4, 13}, {3, 14}}};
  for (const auto& [effect, window] : kPages) {
    ShowWindow(effect, DemoWindows[window]);
    ClearKb();
    WaitForKey();
  }
  // FastString keeps the attributes already on the screen, so without this the text would take on
  // the colours of the last page as well as run across it.
  ClearScn();
  MoveCursor(10, 12);
  FastString("Don't forget Dravelo and Muntrago are Included!", 2);
  NewLine();
  FastString("      Here are two screens we \"snagged\" from those programs.  Please", 2);
  FastString("      press a key after you have examined each of them, to go on....", 2);
  PressAnyKeyPrompt();
  // The prompt comes after each window, not before: it is written on row 24 of the screen, where a
  // window shown later could cover it.
  ShowWindow(5, DemoWindows[81]);
  PressAnyKeyPrompt();
  ShowWindow(0, DemoWindows[82]);
  PressAnyKeyPrompt();
}

}  // namespace qx
