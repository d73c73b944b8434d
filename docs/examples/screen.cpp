// Screen services: colours, a framed box with a title, writes straight into video memory, the
// cursor, and a key read through the keyboard BIOS.
#include <cstdint>
#include <string>

#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include "example.h"

void Example() {
  qx::InitScreenServices();  // detects the display; every program begins with it
  qx::CursorOff();
  qx::SetColorsN(7, 0);  // light grey on black
  qx::ClearScn();
  qx::SetColorsN(15, 1);  // frames are drawn in the current colours
  qx::WindowFrame(1, 20, 6, 60, 12, "Screen");
  qx::MoveCursorF(23, 8);
  qx::FastWrite("Press a key to see its codes.", 14, 1, qx::kCursorAfterText);
  std::uint8_t scan = 0, ch = 0;
  qx::ReadKb(scan, ch);
  qx::MoveCursorF(23, 10);
  qx::FastWrite("scan code " + std::to_string(scan) + ", character " + std::to_string(ch), 15, 1,
                qx::kCursorAfterText);
  qx::PauseKb();
}
