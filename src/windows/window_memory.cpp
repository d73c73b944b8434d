// QxGetMem, QxFreeMem, FreeWindow, the work buffers and InitWindowEngine.
#include <quorvantix/windows/window_memory.h>

#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

// Allocates and frees heap blocks for window images, manages the two work buffers and sets the
// engine's start values. Allocation and release report through WindowError. The work buffers share
// EnsureBuffer and Room: a buffer is allocated when first needed, and its size is recorded then.
void QxGetMem(void*& p, std::uint16_t size) {
  if (size > HeapMaxAvail()) {
    p = nullptr;
    WindowError = kErrNoMemory;
    return;
  }
  p = HeapAllocate(size);
  WindowError = p ? kErrNone : kErrNoMemory;
}

void QxFreeMem(void*& p, std::uint16_t size) {
  if (p == nullptr || !HeapRelease(p, size)) {
    WindowError = kErrNil;
    return;
  }
  p = nullptr;
  WindowError = kErrNone;
}

void FreeWindow(WindowImage* w) {
  if (w == nullptr) {
    WindowError = kErrNil;
    return;
  }
  // The size comes from the header, so its kind letter and length must still match the block that
  // was allocated.
  const std::uint32_t size = ImageSize(w);
  // Without this test the cast below would cut the size: 14 + 65530 = 65544 would become 8.
  if (size > 0xFFFF) {  // no heap block is that large
    WindowError = kErrNil;
    return;
  }
  void* p = w;
  QxFreeMem(p, static_cast<std::uint16_t>(size));
}

namespace {

// A program may change WorkBufferSize at any time, but a buffer keeps the size it was given.
bool EnsureBuffer(WindowImage*& buffer, bool& allocated, std::uint16_t& size) {
  if (!allocated) {
    QxGetMem(buffer, WorkBufferSize);
    // The flag stays false after a failure, so the next call tries again.
    if (buffer == nullptr) return false;
    allocated = true;
    size = WorkBufferSize;
  }
  return true;
}

std::size_t Room(bool allocated, std::uint16_t size) {
  const std::size_t bytes = allocated ? size : WorkBufferSize;
  // A buffer no larger than the header has room for 0 bytes; the plain subtraction would wrap to a
  // huge unsigned value.
  return bytes > kImageHeaderSize ? bytes - kImageHeaderSize : 0;
}

}  // namespace

bool EnsureExpandBuffer() {
  return EnsureBuffer(ExpandBuffer, ExpandBufferAllocated, g_window_engine.expand_buffer_size);
}

bool EnsurePackBuffer() {
  return EnsureBuffer(PackBuffer, PackBufferAllocated, g_window_engine.pack_buffer_size);
}

std::size_t ExpandBufferRoom() {
  return Room(ExpandBufferAllocated, g_window_engine.expand_buffer_size);
}

std::size_t PackBufferRoom() {
  return Room(PackBufferAllocated, g_window_engine.pack_buffer_size);
}

void InitWindowEngine() {
  WindowError = kErrNone;
  ExpandBufferAllocated = false;
  PackBufferAllocated = false;
  WorkBufferSize = kStartWorkBufferSize;
  CreateStackBottom();
  EffectDelay = 0;
  SetActiveWindow(nullptr);
  MenuKeyHook = nullptr;
  MenuCurrentRecord = nullptr;
}

}  // namespace qx
