// ReportWindowError: the one message the demo gives for a failed toolkit call, then the end.
#include "demo/demo_services.h"
#include "platform/console.h"
#include "screen/clearing.h"
#include "screen/keys.h"
#include "windows/engine_globals.h"

namespace qx {

void ReportWindowError() {
  ClearScn();
  Write("Windowing error ");
  Write(static_cast<long>(WindowError));
  WriteLn(" occurred");
  PauseKb();
  Halt(0);
}

}  // namespace qx
