// Lookup of the stored windows. A boot gives them their stored bytes back with the rest of the
// toolkit's state (screen/toolkit_state.cpp).
#include <quorvantix/windows/stored_windows.h>

#include <algorithm>
#include <span>

namespace qx {

WindowImage* StoredWindowImage(WindowCollection collection, int number) {
  const std::span<const StoredWindow> all(kStoredWindows, kStoredWindowCount);
  const auto key = [](const StoredWindow& w) {
    return std::pair{static_cast<int>(w.collection), static_cast<int>(w.number)};
  };
  const std::pair wanted{static_cast<int>(collection), number};
  const auto it = std::ranges::lower_bound(all, wanted, {}, key);
  if (it == all.end() || key(*it) != wanted) return nullptr;
  return ImageOfEntry(StoredWindowData + it->offset);
}

}  // namespace qx
