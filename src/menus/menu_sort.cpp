// SortMenuRecords: the menu's Shell sort, swapping whole records.
#include <quorvantix/menus/menu_sort.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qx {

// Sorts whole records in place by swapping pairs a shrinking gap apart; bytes after the last
// complete record are neither compared nor moved.
void SortMenuRecords(std::span<std::uint8_t> records, std::size_t item_size,
                     std::size_t key_bytes) {
  if (item_size == 0) return;
  const std::size_t count = records.size() / item_size;
  key_bytes = std::min(key_bytes, item_size);
  auto record = [&](std::size_t i) { return records.data() + i * item_size; };

  std::size_t gap = count;
  // Five records give gaps 2 and 1; passes at gap 1 end only once all neighbours are in order,
  // completing the sort.
  while (gap > 1) {
    gap /= 2;
    bool swapped = true;
    while (swapped) {
      swapped = false;
      for (std::size_t i = 0; i + gap < count; ++i) {
        std::uint8_t* a = record(i);
        std::uint8_t* b = record(i + gap);
        if (std::memcmp(a, b, key_bytes) > 0) {
          std::swap_ranges(a, a + item_size, b);
          swapped = true;
        }
      }
    }
  }
}

}  // namespace qx
