// The demonstration's main block: start-up in its fixed order, the scenes, the ending.
#include "demo/demo_program.h"

#include "demo/demo_services.h"
#include "demo/demo_windows.h"
#include "demo/scenes.h"
#include "graphics/graphic_char_table.h"
#include "platform/boot_hooks.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "screen/clearing.h"
#include "screen/cursor.h"
#include "screen/video_state.h"
#include "windows/engine_globals.h"
#include "windows/show_window.h"
#include "windows/window_memory.h"

namespace qx {

namespace {
// Each boot starts without a saved exit procedure, so none is carried over from an earlier run.
const ResetOnBoot kReset{[] { PreviousExit = nullptr; }};
}

bool DemoStartUp() {
  InitScreenServices();
  InitWindowEngine();
  InitGraphWindows();
  // The old procedure must be saved before ExitProc is overwritten, because ExitHandler puts it
  // back when it runs.
  PreviousExit = ExitProc;
  ExitProc = ExitHandler;
  AutoMonoMap = true;
  Registers r{};
  r.ax = 0x3301;  // DOS: Ctrl-Break checking on
  r.set_dl(1);
  Intr(0x21, r);
  CursorOff();
  DemoEffect = 0;
  TextColor(15);
  TextBackground(0);
  LoadDemoWindows();
  return WindowError == kErrNone;
}

void DemoProgram() {
  // ExitHandler is installed before the windows are loaded, so this early end still shows the
  // closing notice.
  if (!DemoStartUp()) Halt(0);
  ClearScn();
  for (const Scene scene : kSceneSequence) scene();
  ClearScnHome();
  CursorOn();
  Halt(0);
}

}  // namespace qx
