// GetDemoWindow: the demo collection of the stored windows.
#include <quorvantix/windows/demo_windows.h>

#include <quorvantix/windows/stored_windows.h>

namespace qx {

WindowImage* GetDemoWindow(int number) {
  return StoredWindowImage(WindowCollection::kDemo, number);
}

}  // namespace qx
