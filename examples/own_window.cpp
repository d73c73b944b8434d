// A window of the program's own: own_window.win, compiled into the program by
// quorvantix_add_windows, found by its name, shown with an exploding effect and then moved by
// the user with the arrow keys (Enter keeps it there, Esc puts it back).
#include <cstdio>

#include <quorvantix/program/program_main.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/color_names.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/program_windows.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_mover.h>

namespace {

void OwnWindow() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScn();
  qx::WindowImage* window = qx::ProgramWindow("OWN.WIN");  // or qx::ProgramWindow(1)
  if (!window) {
    std::fputs("own-window: the window OWN.WIN is not linked in\n", stderr);
    return;
  }
  qx::MoveCursorF(2, 24);
  qx::FastWrite("Arrow keys move the window; Enter keeps it, Esc puts it back.", qx::kLightGray,
                qx::kBlack, qx::kCursorNewLine);
  qx::ShowWindow(3, window);
  bool cancelled = false;
  qx::KeyMoveWindow(window, cancelled);  // leaves the screen as it found it
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScn();
  qx::NormalShow(window);  // at the place it was moved to, or back at its own
  qx::MoveCursorF(2, 24);
  qx::FastWrite(cancelled ? "Put back. Press any key to end.               "
                          : "Kept there. Press any key to end.             ",
                qx::kLightGray, qx::kBlack, qx::kCursorNewLine);
  qx::PauseKb();
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScnHome();
  qx::CursorOn();
}

}  // namespace

int main(int argc, char** argv) {
  return qx::RunProgramWithOptions(
      argc, argv, {"own-window", "A window of the program's own, shown and moved by the user.\n"},
      OwnWindow);
}
