// PressAnyKeyPrompt and WaitForKey: keys typed before the wait are discarded; Ctrl-C ends the
// program.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>

namespace qx {

void WaitForKey() {
  ClearKb();
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  if (scan == kScanC && ch == 3) Halt(0);
}

void PressAnyKeyPrompt() {
  MoveCursorF(1, 24);
  FastWrite(" Press Any Key To Continue... ", 15, 4, 1);
  WaitForKey();
}

}  // namespace qx
