// Graphics: a text window drawn on a graphics screen, with the same effects as in text mode.
#include "example.h"
#include "graphics/graph_show_window.h"
#include "graphics/graphic_char_table.h"
#include "platform/pc.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "windows/demo_windows.h"
#include "windows/effects.h"
#include "windows/window_memory.h"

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
