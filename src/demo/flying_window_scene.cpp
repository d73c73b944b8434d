// FlyingWindowScene: window 1 flies round the screen edge in changing colours, leaving a copy
// at every stop; the title windows appear; the copies are popped away again in reverse order.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

namespace {

// Changes only the rectangle in the header; nothing is drawn, and the cells stay as they are.
void SetRectangle(WindowImage* image, const TrailRect& r) {
  ImageHeader h = ReadImageHeader(image);
  h.x1 = static_cast<std::uint8_t>(r.x1);
  h.y1 = static_cast<std::uint8_t>(r.y1);
  h.x2 = static_cast<std::uint8_t>(r.x2);
  h.y2 = static_cast<std::uint8_t>(r.y2);
  WriteImageHeader(image, h);
}

// The remainder runs through the colours 1 to 7, then 0, and starts again.
void Step() {
  FlyStep(static_cast<std::int16_t>(FlyCount % 8), FlyCount, FlyCol, FlyRow, DemoWindows[1]);
}
}  // namespace

// Remembers where the window was before it moves, so entry n of FlyTrail is the rectangle to
// return to when copy n is popped. A count outside the table is not recorded, but it still goes up
// and the window is still pushed.
void FlyStep(std::int16_t colour, std::int16_t& count, std::int16_t col, std::int16_t row,
             WindowImage*& image) {
  ColourTable fore{}, back{};
  // Each foreground maps to itself and each background to the one colour, so the text keeps its
  // colours.
  for (int i = 0; i < 16; ++i) {
    fore[i] = static_cast<std::uint8_t>(i);
    back[i] = static_cast<std::uint8_t>(colour);
  }
  RecolourWindow(image, fore, back);
  if (count >= 1 && count < static_cast<std::int16_t>(FlyTrail.size())) {
    FlyTrail[count] = {X1(image), Y1(image), X2(image), Y2(image)};
  }
  ++count;
  PositionWindow(image, col, row);
  PushShowWindow(DemoEffect, image);
  Click();
}

void FlyingWindowScene() {
  ClearScnHome();
  FlyRow = 1;
  FlyCol = 1;
  FlyCount = 1;
  // The legs share their corners through FlyCol and FlyRow: this one stops at columns 1, 9 up to
  // 57 and leaves FlyCol at 65, the column of the next leg. The four legs make 8, 10, 9 and 11
  // stops, 38 in all, so FlyCount ends at 39.
  do {
    Step();
    FlyCol += 8;
  } while (FlyCol <= 64);
  do {
    Step();
    FlyRow += 2;
  } while (FlyRow <= 19);
  do {
    Step();
    FlyCol -= 8;
  } while (FlyCol >= 1);
  do {
    Step();
    FlyRow -= 2;
  } while (FlyRow >= 1);
  Delay(2000);
  DemoEffect = 6;
  ShowWindow(6, DemoWindows[2]);
  Delay(1000);
  DemoEffect = 7;
  ShowWindow(7, DemoWindows[2]);
  Delay(1000);
  DemoEffect = 6;
  ShowWindow(6, DemoWindows[3]);
  Delay(6000);
  DemoEffect = 4;
  Delay(2000);
  // FlyCount is one past the last copy, so it is lowered before it is used as an index: 38 first,
  // 1 last. That makes one pop for each push, and entry 1 gives window 1 the rectangle it had
  // before the flight.
  do {
    PopWindow(4);
    Click();
    --FlyCount;
    SetRectangle(DemoWindows[1], FlyTrail[FlyCount]);
  } while (FlyCount != 1);
  DemoEffect = 0;
  ShowWindow(0, DemoWindows[3]);
  PressAnyKeyPrompt();
}

}  // namespace qx
