// Heap blocks for window images, saved screens and work areas, taken from the platform heap and
// given back by size; the buffer rule of the two work images; the engine's start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// p := a block of `size` bytes with WindowError 0, or nil with WindowError 92 when the largest
/// free block is smaller.
void QxGetMem(void*& p, std::uint16_t size);
/// Frees p's block of `size` bytes and makes p nil (WindowError 0). A nil p sets 93 and frees
/// nothing; so does a pointer that is not a heap block of that size, which is left as it is.
void QxFreeMem(void*& p, std::uint16_t size);

template <class T>
void QxGetMem(T*& p, std::uint16_t size) {
  void* v = nullptr;
  QxGetMem(v, size);
  p = static_cast<T*>(v);
}
template <class T>
void QxFreeMem(T*& p, std::uint16_t size) {
  void* v = p;
  QxFreeMem(v, size);
  p = static_cast<T*>(v);
}

/// Frees an image by the size its header gives: 14 + PackedLength when packed, 14 + CellBytes
/// otherwise. The caller's pointer is not changed.
void FreeWindow(WindowImage* w);

/// The buffer rule: allocates the work image with WorkBufferSize bytes the first time it is
/// needed. False (WindowError 92) when it cannot be had.
bool EnsureExpandBuffer();
bool EnsurePackBuffer();
/// The bytes after the header that a work buffer holds: those it was allocated with, or, before
/// it is allocated, those that WorkBufferSize will give it. Every use of a buffer checks against
/// this, never against a fixed size.
std::size_t ExpandBufferRoom();
std::size_t PackBufferRoom();

/// Sets the engine's globals to their start-up values and creates the bottom node of the window
/// stack. Without memory for that node WindowError is 92 and the stack stays absent: pushes then
/// fail with 92 and pops do nothing.
void InitWindowEngine();

}  // namespace qx
