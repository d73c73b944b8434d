/*
 * Looks up stored colour-map windows by enumerator value, so kSelBox asks for number 2.
 */
#include <quorvantix/colormap/colormap_windows.h>

#include <quorvantix/windows/stored_windows.h>

namespace qx {

WindowImage* GetColorMapWindow(ColorMapWindow which) {
  return StoredWindowImage(WindowCollection::kColorMap, static_cast<int>(which));
}

}  // namespace qx
