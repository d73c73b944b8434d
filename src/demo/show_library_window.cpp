/*
 * Tells which numbers of the demo's library hold a window, writes those numbers as text, and shows
 * one window alone until a key is pressed. All of it rests on GetDemoWindow, where null means that
 * the number has no window.
 */
#include <quorvantix/demo/show_library_window.h>

#include <cstdint>
#include <limits>
#include <vector>

#include <quorvantix/graphics/graphic_char_table.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

bool HasLibraryWindow(int number) {
  return GetDemoWindow(number) != nullptr;
}

std::string LibraryWindowNumbers() {
  std::vector<std::string> runs;
  constexpr int kLast = std::numeric_limits<std::uint16_t>::max();
  for (int n = 0; n <= kLast; ++n) {
    if (!HasLibraryWindow(n)) continue;
    int last = n;
    while (last < kLast && HasLibraryWindow(last + 1)) ++last;
    // A run needs three numbers to become a range: 101 to 111 gives "101-111", while 121 and 122
    // differ by 1 and are listed singly.
    if (last - n >= 2) {
      runs.push_back(std::to_string(n) + "-" + std::to_string(last));
    } else {
      for (int k = n; k <= last; ++k) runs.push_back(std::to_string(k));
    }
    // The loop's own ++n then steps past the run, so no number is listed twice.
    n = last;
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) text += i + 1 == runs.size() ? " and " : ", ";
    text += runs[i];
  }
  return text;
}

void ShowLibraryWindowProgram(int number) {
  InitScreenServices();
  InitWindowEngine();
  InitGraphWindows();
  AutoMonoMap = true;
  CursorOff();
  Window(1, 1, ScreenCols, ScreenRows);
  TextColor(7);
  TextBackground(0);
  ClrScr();
  ShowWindow(0, GetDemoWindow(number));
  PauseKb();
  CursorOn();
}

}  // namespace qx
