// Field entry: a form of two masked fields, a string and a real number, and what was entered.
#include <cstdint>
#include <cstdio>
#include <string>

#include <quorvantix/fields/typed_entry.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include "example.h"

void Example() {
  qx::InitScreenServices();
  qx::SetColorsN(15, 1);
  qx::ClearScn();
  qx::WindowFrame(1, 10, 5, 50, 11, "Order");
  qx::MoveCursorF(12, 7);
  qx::FastWrite("Item:", 15, 1, qx::kCursorAfterText);
  qx::MoveCursorF(12, 9);
  qx::FastWrite("Price:", 15, 1, qx::kCursorAfterText);
  qx::NormalCursor();

  std::string item;
  double price = 0;
  std::uint16_t exit_key = 0, position = 1;
  // Mode C edits; '#' takes any printable character. Shown yellow on blue, edited black on
  // white; the status line (Insert, Num Lock, Caps Lock) is on row 25.
  qx::MapString('C', 20, 7, 25, 14, 1, 0, 7, exit_key, position, item, "####################");
  position = 1;
  qx::MapReal('C', 20, 9, 25, 14, 1, 0, 7, exit_key, position, price, "$#####.##");

  qx::CursorOff();
  item.erase(item.find_last_not_of(' ') + 1);  // one character per input position comes back
  char line[80];
  std::snprintf(line, sizeof line, "Ordered: %s at %.2f", item.c_str(), price);
  qx::MoveCursorF(12, 13);
  qx::FastWrite(line, 14, 1, qx::kCursorAfterText);
  qx::PauseKb();
}
