/*
 * Tracks free and used blocks in two host-side maps keyed by linear address, so the emulated
 * memory holds no block headers. Allocate cuts from the low end of the lowest free block that
 * fits. Release merges a block with its neighbours, so no two free blocks ever touch.
 */
#include <quorvantix/platform/heap.h>

namespace qx {

Heap::Heap(Memory& memory, std::uint32_t start, std::uint32_t size)
    : memory_(&memory), start_(start), size_(size & ~7u) {
  if (size_ > 0) free_[start_] = size_;
}

void* Heap::Allocate(std::uint16_t size) {
  // A request for 0 bytes takes 8, and one for 13 takes 16.
  const std::uint32_t need = Rounded(size == 0 ? 1 : size);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const std::uint32_t at = it->first;
    const std::uint32_t rest = it->second - need;
    free_.erase(it);
    if (rest > 0) free_[at + need] = rest;
    used_[at] = need;
    return memory_->Host(at);
  }
  return nullptr;
}

bool Heap::Release(void* p, std::uint16_t size) {
  const auto linear = memory_->LinearOf(p);
  if (!linear) return false;
  auto it = used_.find(*linear);
  // The size is compared after rounding, so 13 and 16 both match a 16-byte block.
  if (it == used_.end() || it->second != Rounded(size == 0 ? 1 : size)) return false;
  std::uint32_t at = it->first, len = it->second;
  used_.erase(it);
  // Merge with the free neighbours on both sides.
  auto next = free_.lower_bound(at);
  if (next != free_.end() && at + len == next->first) {
    len += next->second;
    next = free_.erase(next);
  }
  // After the merge above, `next` is the following block, so its predecessor still lies below
  // `at`.
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == at) {
      prev->second += len;
      return true;
    }
  }
  free_[at] = len;
  return true;
}

std::uint32_t Heap::MaxAvail() const {
  std::uint32_t best = 0;
  for (const auto& [at, len] : free_) best = len > best ? len : best;
  return best;
}

std::uint32_t Heap::MemAvail() const {
  std::uint32_t total = 0;
  for (const auto& [at, len] : free_) total += len;
  return total;
}

}  // namespace qx
