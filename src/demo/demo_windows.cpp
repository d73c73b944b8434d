/*
 * Fills entries 1 to 82 of the window table; entry 0 stays untouched.
 */
#include <quorvantix/demo/demo_windows.h>

#include <quorvantix/windows/demo_windows.h>

namespace qx {

void LoadDemoWindows() {
  for (int n = 1; n <= kDemoWindowCount; ++n) DemoWindows[n] = GetDemoWindow(n);
}

}  // namespace qx
