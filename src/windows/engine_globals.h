// The window engine's globals: the result of the last operation, the rectangle drawn last, the
// settings that callers change, and the two shared work images. Their start-up values come back
// at every machine boot; InitWindowEngine sets them as the program starts.
#pragma once

#include <cstdint>

#include "windows/window_image.h"

namespace qx {

// WindowError values.
inline constexpr std::uint16_t kErrNone = 0;
inline constexpr std::uint16_t kErrMenuTooLarge = 90;
inline constexpr std::uint16_t kErrBadKind = 91;
inline constexpr std::uint16_t kErrNoMemory = 92;
inline constexpr std::uint16_t kErrNil = 93;
// The image's sizes do not fit: a rectangle off the 80-column screen or empty, cell bytes that
// do not match the rectangle, packed data whose AttrOffset or runs lie outside PackedLength, a
// packed image larger than the work buffer, or a result larger than the destination it is to
// be written to. Nothing is drawn or written.
inline constexpr std::uint16_t kErrBadImage = 94;

extern std::uint16_t WindowError;

// The start-up size of each work image: a header and 8000 bytes of cells, an 80 x 50 screen.
inline constexpr std::uint16_t kWorkBufferCellBytes = 8000;
inline constexpr std::uint16_t kStartWorkBufferSize =
    static_cast<std::uint16_t>(kImageHeaderSize + kWorkBufferCellBytes);

// The rectangle of the window drawn last.
struct ActiveRect {
  std::int16_t x1 = 1;
  std::int16_t y1 = 1;
  std::int16_t x2 = 80;
  std::int16_t y2 = 25;
  friend bool operator==(const ActiveRect&, const ActiveRect&) = default;
};
extern ActiveRect ActiveWindow;

// Remap every shown image through MonoMapTable on a monochrome screen.
extern bool AutoMonoMap;
// Milliseconds each display effect waits after a step.
extern std::uint16_t EffectDelay;
// Save the screen under pushed windows in packed form.
extern bool CompressSaves;

// The shared work images, allocated with WorkBufferSize bytes on first need and kept for the
// rest of the run. A program may set another size before the buffers are first used
// (ExpandBufferRoom and PackBufferRoom in window_memory.h give what a buffer really holds).
extern std::uint16_t WorkBufferSize;
extern WindowImage* ExpandBuffer;
extern bool ExpandBufferAllocated;
extern WindowImage* PackBuffer;
extern bool PackBufferAllocated;

// The fade generator's state.
extern std::uint16_t FadeState;

// The windowed menu's key hook and the record under its bar. They belong to the menus; they are
// declared here because InitWindowEngine clears them and calls only go downwards.
using MenuHook = void (*)();
extern MenuHook MenuKeyHook;
extern void* MenuCurrentRecord;

}  // namespace qx
