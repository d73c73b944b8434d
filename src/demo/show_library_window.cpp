#include "demo/show_library_window.h"

#include "graphics/graphic_char_table.h"
#include "platform/console.h"
#include "screen/cursor.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "windows/demo_windows.h"
#include "windows/engine_globals.h"
#include "windows/show_window.h"
#include "windows/window_memory.h"

namespace qx {

bool HasLibraryWindow(int number) {
  return GetDemoWindow(number) != nullptr;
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
