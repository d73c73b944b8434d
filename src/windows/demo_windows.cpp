// GetDemoWindow: the demo collection of the stored windows.
#include "windows/demo_windows.h"

#include "windows/stored_windows.h"

namespace qx {

WindowImage* GetDemoWindow(int number) {
  return StoredWindowImage(WindowCollection::kDemo, number);
}

}  // namespace qx
