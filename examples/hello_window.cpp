// A first program on the toolkit: a framed window with a title on the emulated PC's screen,
// shown in this terminal (or headless when there is none), ended by any key.
//   build/default/hello-window            in a terminal
//   build/default/hello-window < /dev/null   headless: the key script is empty, exit code 3
#include <cstdio>
#include <memory>

#include "frontends/frontend_factory.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "screen/clearing.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/fast_write.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "windows/window_memory.h"

namespace {

void Hello() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(7, 0);
  qx::ClearScn();
  qx::SetColorsN(15, 1);
  qx::WindowFrame(3, 18, 8, 62, 16, "Hello");
  qx::MoveCursorF(23, 11);
  qx::FastWrite("A window of the Quorvantix toolkit.", 14, 1, 1);
  qx::MoveCursorF(23, 13);
  qx::FastWrite("Press any key to end.", 7, 1, 1);
  qx::PauseKb();
  qx::SetColorsN(7, 0);
  qx::ClearScnHome();
  qx::CursorOn();
}

}  // namespace

int main() {
  std::string error;
  qx::FrontendOptions options;  // auto: the terminal when there is one, else headless
  auto frontend = qx::MakeFrontend(options, error);
  if (!frontend) {
    std::fprintf(stderr, "hello-window: %s\n", error.c_str());
    return 2;
  }
  qx::MachineConfig config;
  config.virtual_clock = qx::ResolveFrontendKind(options) == qx::FrontendKind::kHeadless;
  qx::Machine::Boot(config, std::move(frontend));
  return qx::RunProgram(Hello);
}
