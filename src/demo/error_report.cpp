// ReportWindowError: the one message the demo gives for a failed toolkit call, then the end.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/windows/engine_globals.h>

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
