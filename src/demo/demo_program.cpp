#include "demo/demo_program.h"

#include "screen/keys.h"
#include "screen/video_state.h"

namespace qx {

void DemoProgram() {
  InitScreenServices();
  PauseKb();
}

}  // namespace qx
