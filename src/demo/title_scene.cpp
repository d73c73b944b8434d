// TitleScene: the maker's name spins, "PRESENTS" is boxed and the box slides into place, then
// the name and the word cycle through the colours.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

// Each of the eight windows is popped before the next is pushed, so they replace one another in
// place; one pass spends 8 * 15 = 120 in Delay.
void SpinLogoOnce() {
  for (int n = 24; n <= 31; ++n) {
    PushShowWindow(0, DemoWindows[n]);
    Delay(15);
    PopWindow(0);
  }
}

void TitleScene() {
  SetColorsN(15, 0);
  ClearScn();
  // All eight windows get the same corner first, otherwise the spin would jump about.
  for (int n = 24; n <= 31; ++n) PositionWindow(DemoWindows[n], 33, 6);
  for (int i = 0; i < 10; ++i) SpinLogoOnce();
  ShowWindow(0, DemoWindows[24]);
  MoveCursor(55, 8);
  FastWrite("PRESENTS", 15, 0, 2);
  Delay(250);
  DrawFrame(1, 52, 5, 64, 9);
  WindowImage* box = nullptr;
  // The framed word is captured before the original is erased, so the pushed copy is the only one
  // left to slide.
  CaptureScreenArea(box, 52, 5, 64, 9);
  Window(52, 5, 64, 9);
  ClearWindow();
  Window(1, 1, 80, 25);
  PushShowWindow(0, box);
  for (std::int16_t x = 52; x >= 32; --x) {
    // The pop has to come before the move: it takes the box off its old place, and without it the
    // box would leave a trail.
    PopWindow(0);
    PositionWindow(box, x, 5);
    PushShowWindow(0, box);
  }
  for (std::int16_t y = 5; y <= 10; ++y) {
    PopWindow(0);
    PositionWindow(box, 32, y);
    PushShowWindow(0, box);
  }
  ShowWindow(0, DemoWindows[24]);
  NoShowPopWindow();

  std::int16_t hue = 1;
  int pause = 25;
  do {
    MoveCursor(33, 11);
    FastAtt(11, hue, 0);
    // The word stood 3 columns and 3 rows inside the box at (52, 5); with the box at (32, 10) that
    // is (35, 13).
    MoveCursor(35, 13);
    FastAtt(8, static_cast<std::int16_t>(hue + 1), 0);
    // The hue runs from 1 to 14, so the word, one colour ahead, runs from 2 to 15.
    if (++hue >= 15) hue = 1;
    if (++pause < 200) Delay(static_cast<unsigned>(pause));
  } while (pause != 50 && !KeyStruck());

  FreeWindow(box);
  ClearKb();
  Delay(550);
  SetColorsN(15, 0);
  ClearScn();
}

}  // namespace qx
