// The demonstration's main block: start-up in its fixed order, the scenes, the ending.
#include <quorvantix/demo/demo_program.h>

#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/graphics/graphic_char_table.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

bool DemoStartUp() {
  InitScreenServices();
  InitWindowEngine();
  InitGraphWindows();
  // Saved before it is replaced: ExitHandler first puts PreviousExit back into ExitProc, and with
  // these two lines swapped it would put back itself.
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
  // The scenes use the entries of DemoWindows without testing them, so a failed load has to be
  // caught here.
  return WindowError == kErrNone;
}

void DemoProgram() {
  // ExitHandler is already installed by now, so a failed start-up also ends through it, like the
  // normal end below.
  if (!DemoStartUp()) Halt(0);
  ClearScn();
  for (const Scene scene : kSceneSequence) scene();
  ClearScnHome();
  CursorOn();
  Halt(0);
}

}  // namespace qx
