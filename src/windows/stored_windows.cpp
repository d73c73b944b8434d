// Lookup of the stored windows and their start-up bytes at every boot.
#include <quorvantix/windows/stored_windows.h>

#include <algorithm>
#include <cstring>
#include <span>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

namespace {

// The scenes change library images in place; each run starts from the stored bytes.
const ResetOnBoot kReset{
    [] { std::memcpy(StoredWindowData, kStoredWindowPristine, kStoredWindowDataSize); }};

}  // namespace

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
