// BouncingWindowScene: the small logo window slides across four feature windows.
#include <array>
#include <string>

#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

namespace {

// The window is shown at the new place for the time of the click, then taken away again.
void Slide(int x, int y) {
  PositionWindow(DemoWindows[9], static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  PushShowWindow(0, DemoWindows[9]);
  Click();
  PopWindow(0);
}

void Feature(std::uint8_t effect, int window, unsigned pause) {
  DemoEffect = effect;
  ShowWindow(effect, DemoWindows[window]);
  ShowWindow(effect, DemoWindows[9]);
  Delay(pause);
}

}  // namespace

void BouncingWindowScene() {
  Zoink();
  MoveCursorF(1, 24);
  FastWrite(std::string(30, ' '), 15, 0, 3);
  MakeAttr(7, 0, ShadowAttr);
  MoveCursorF(1, 1);
  DemoEffect = 1;
  ShowWindow(1, DemoWindows[5]);
  Delay(4000);
  DemoEffect = 0;
  for (int x = 1; x <= 35; ++x) Slide(x, 11);
  ShowWindow(0, DemoWindows[9]);
  Delay(4000);
  for (int y = 11; y >= 1; --y) Slide(35, y);
  for (int y = 2; y <= 11; ++y) Slide(35, y);
  Feature(2, 6, 4000);
  DemoEffect = 0;
  for (int x = 35; x <= 68; ++x) Slide(x, 11);
  for (int x = 68; x >= 35; --x) Slide(x, 11);
  Feature(1, 7, 4000);
  DemoEffect = 0;
  for (int y = 11; y <= 20; ++y) Slide(35, y);
  for (int y = 20; y >= 11; --y) Slide(35, y);
  Feature(6, 8, 500);
  // The three pieces of the message, each nine characters; window 4 covers them 50 ms later.
  MoveCursor(35, 12);
  Write("Press any");
  MoveCursor(35, 13);
  Write(" key to  ");
  MoveCursor(35, 13);
  Write("continue.");
  ColorMapTable identity{};
  for (int i = 0; i < 256; ++i) identity[i] = static_cast<std::uint8_t>(i);
  DemoEffect = 0;
  ClearKb();
  ColorMap(DemoWindows[4], identity);
  Delay(50);
  ShowWindow(0, DemoWindows[4]);
  WaitForKey();
}

}  // namespace qx
