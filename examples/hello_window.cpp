// A first program on the toolkit: a framed window with a title on the emulated PC's screen,
// ended by any key. It takes the options every program on the toolkit takes:
//   hello-window                                   in this terminal (headless when there is none)
//   hello-window --frontend window                 in a window of its own
//   hello-window --keys keys.txt --dump-dir out    headless, typing keys.txt, screens in out/
#include <quorvantix/program/program_main.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/color_names.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/window_memory.h>

namespace {

void Hello() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScn();
  qx::SetColorsN(qx::kWhite, qx::kBlue);
  qx::WindowFrame(3, 18, 8, 62, 16, "Hello");
  qx::MoveCursorF(23, 11);
  qx::FastWrite("A window of the Quorvantix toolkit.", qx::kYellow, qx::kBlue,
                qx::kCursorAfterText);
  qx::MoveCursorF(23, 13);
  qx::FastWrite("Press any key to end.", qx::kLightGray, qx::kBlue, qx::kCursorAfterText);
  qx::PauseKb();
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScnHome();
  qx::CursorOn();
}

}  // namespace

int main(int argc, char** argv) {
  return qx::RunProgramWithOptions(
      argc, argv,
      {"hello-window", "A framed window with text on the emulated PC, ended by a key.\n"}, Hello);
}
