#include "demo/demo_program.h"

#include "graphics/graphic_char_table.h"
#include "screen/keys.h"
#include "screen/video_state.h"

namespace qx {

void DemoProgram() {
  InitScreenServices();
  InitGraphWindows();
  PauseKb();
}

}  // namespace qx
