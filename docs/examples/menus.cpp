// Menus: a framed, scrolling menu in columns over an array of records; the choice comes back
// as the record's number.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include <quorvantix/menus/windowed_menu.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/window_memory.h>
#include "example.h"

void Example() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(7, 0);
  qx::ClearScn();
  // Six records of 8 bytes; the menu shows the first 8 of each.
  std::array<std::uint8_t, 6 * 8> records{};
  const std::string names = "Apple   Banana  Cherry  Date    Elder   Fig     ";
  std::copy(names.begin(), names.end(), records.begin());
  std::int16_t choice = 1;  // the item the bar starts on
  // Frame type 1 at (20, 5): items white on blue, the bar black on light grey, the frame yellow
  // on blue; two columns of 8 characters, at most 3 rows.
  qx::WindowedMenu(1, 20, 5, 15, 1, 0, 7, 14, 1, records, 8, 6, 2, 8, 3, "Fruit", choice);
  if (qx::WindowError != qx::kErrNone) return;  // 90: the menu does not fit on the screen
  qx::MoveCursorF(20, 12);
  const std::string chosen =
      choice == 0 ? "nothing (Esc)" : names.substr(static_cast<std::size_t>(choice - 1) * 8, 8);
  qx::FastWrite("Chosen: " + chosen, 15, 0, qx::kCursorAfterText);
  qx::PauseKb();
}
