// The program's heap: a first-fit allocator over a bounded arena inside the emulated conventional
// memory, so that heap blocks have far addresses like any other memory. Blocks of up to 65,535
// bytes are taken and freed by size, in units of 8 bytes as the original runtime does.
#pragma once

#include <cstdint>
#include <map>

#include <quorvantix/export.h>
#include <quorvantix/platform/memory.h>

namespace QUORVANTIX_API qx {

class Heap {
 public:
  Heap(Memory& memory, std::uint32_t start, std::uint32_t size);

  // nullptr when no free block is large enough (the caller decides what that means).
  void* Allocate(std::uint16_t size);
  // False when `p`/`size` is not a block that Allocate handed out (nothing is changed then).
  bool Release(void* p, std::uint16_t size);

  std::uint32_t MaxAvail() const;  // largest free block, bytes
  std::uint32_t MemAvail() const;  // all free bytes
  std::uint32_t Start() const { return start_; }
  std::uint32_t End() const { return start_ + size_; }

 private:
  static std::uint32_t Rounded(std::uint16_t size) { return (std::uint32_t{size} + 7u) & ~7u; }
  Memory* memory_;
  std::uint32_t start_, size_;
  std::map<std::uint32_t, std::uint32_t> free_;  // linear address -> bytes, in address order
  std::map<std::uint32_t, std::uint32_t> used_;
};

}  // namespace qx
