// The window engine's globals: the result of the last operation, the rectangle drawn last, the
// settings that callers change, the two shared work images and the top of the window stack. They
// are kept in one record that every machine boot gives back the values written here;
// InitWindowEngine sets them as the program starts. The code uses each global by its own name,
// declared after the record.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// WindowError values.
inline constexpr std::uint16_t kErrNone = 0;
inline constexpr std::uint16_t kErrMenuTooLarge = 90;
inline constexpr std::uint16_t kErrBadKind = 91;
inline constexpr std::uint16_t kErrNoMemory = 92;
inline constexpr std::uint16_t kErrNil = 93;
/// The image's sizes do not fit: a rectangle off the 80-column screen or empty, cell bytes that
/// do not match the rectangle, packed data whose AttrOffset or runs lie outside PackedLength, a
/// packed image larger than the work buffer, or a result larger than the destination it is to
/// be written to. Nothing is drawn or written.
inline constexpr std::uint16_t kErrBadImage = 94;

/// The start-up size of each work image: a header and 8000 bytes of cells, an 80 x 50 screen.
inline constexpr std::uint16_t kWorkBufferCellBytes = 8000;
inline constexpr std::uint16_t kStartWorkBufferSize =
    static_cast<std::uint16_t>(kImageHeaderSize + kWorkBufferCellBytes);

/// The rectangle of the window drawn last.
struct ActiveRect {
  std::int16_t x1 = 1;
  std::int16_t y1 = 1;
  std::int16_t x2 = 80;
  std::int16_t y2 = 25;
  friend bool operator==(const ActiveRect&, const ActiveRect&) = default;
};

struct WindowStackNode;  ///< window_stack.h

/// The windowed menu's key hook. It belongs to the menus with MenuCurrentRecord; both are kept
/// here because InitWindowEngine clears them and calls only go downwards.
using MenuHook = void (*)();

struct WindowEngineState {
  std::uint16_t WindowError = kErrNone;
  ActiveRect ActiveWindow;

  /// Remap every shown image through MonoMapTable on a monochrome screen.
  bool AutoMonoMap = false;
  /// Milliseconds each display effect waits after a step.
  std::uint16_t EffectDelay = 0;
  /// Save the screen under pushed windows in packed form.
  bool CompressSaves = false;

  /// The shared work images, allocated with WorkBufferSize bytes on first need and kept for the
  /// rest of the run. A program may set another size before the buffers are first used
  /// (ExpandBufferRoom and PackBufferRoom in window_memory.h give what a buffer really holds).
  std::uint16_t WorkBufferSize = kStartWorkBufferSize;
  WindowImage* ExpandBuffer = nullptr;
  bool ExpandBufferAllocated = false;
  WindowImage* PackBuffer = nullptr;
  bool PackBufferAllocated = false;
  /// The sizes the work buffers were allocated with (window_memory.cpp).
  std::uint16_t expand_buffer_size = 0;
  std::uint16_t pack_buffer_size = 0;

  /// The fade generator's state.
  std::uint16_t FadeState = 0;

  /// The top node of the window stack; nil until InitWindowEngine creates the bottom node.
  WindowStackNode* WindowStackTop = nullptr;

  MenuHook MenuKeyHook = nullptr;
  void* MenuCurrentRecord = nullptr;  ///< the record under the windowed menu's bar
};

extern WindowEngineState g_window_engine;

inline std::uint16_t& WindowError = g_window_engine.WindowError;
inline ActiveRect& ActiveWindow = g_window_engine.ActiveWindow;
inline bool& AutoMonoMap = g_window_engine.AutoMonoMap;
inline std::uint16_t& EffectDelay = g_window_engine.EffectDelay;
inline bool& CompressSaves = g_window_engine.CompressSaves;
inline std::uint16_t& WorkBufferSize = g_window_engine.WorkBufferSize;
inline WindowImage*& ExpandBuffer = g_window_engine.ExpandBuffer;
inline bool& ExpandBufferAllocated = g_window_engine.ExpandBufferAllocated;
inline WindowImage*& PackBuffer = g_window_engine.PackBuffer;
inline bool& PackBufferAllocated = g_window_engine.PackBufferAllocated;
inline std::uint16_t& FadeState = g_window_engine.FadeState;
inline WindowStackNode*& WindowStackTop = g_window_engine.WindowStackTop;
inline MenuHook& MenuKeyHook = g_window_engine.MenuKeyHook;
inline void*& MenuCurrentRecord = g_window_engine.MenuCurrentRecord;

}  // namespace qx
