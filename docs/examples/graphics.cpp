// Graphics: a text window drawn on a graphics screen, with the same effects as in text mode.
#include <quorvantix/graphics/graph_show_window.h>
#include <quorvantix/graphics/graphic_char_table.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/window_memory.h>
#include "example.h"

namespace {

void SetVideoMode(std::uint8_t mode) {
  qx::Registers r{};
  r.set_al(mode);  // AH = 00h: set the video mode
  qx::Intr(0x10, r);
}

}  // namespace

void Example() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::InitGraphWindows();  // the graphic characters 128-255 for the BIOS (interrupt 1Fh)
  SetVideoMode(0x12);      // VGA 640 x 480, 16 colours
  qx::GraphShowWindow(qx::kEffectCurtainOpen, qx::GetDemoWindow(121));
  qx::PauseKb();
  SetVideoMode(0x03);  // back to 80 x 25 text
}
