// Lookup of the editor's built-in windows among the stored windows.
#include <quorvantix/colormap/editor_windows.h>

#include <quorvantix/windows/stored_windows.h>

namespace qx {

WindowImage* EditorWindowImage(EditorWindow which) {
  return StoredWindowImage(WindowCollection::kColorMap, static_cast<int>(which));
}

}  // namespace qx
