// The window stack: the screen area under each pushed window, saved in a heap image, restored
// by the pops last in first out, with ActiveWindow kept in step.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// A 12-byte heap block: far pointers Up, Down and Saved (offset word, then segment word). The
/// bottom node has all three nil; the stack is empty when the top node's Saved is nil. The top
/// node is WindowStackTop (engine_globals.h).
struct WindowStackNode;
inline constexpr std::uint16_t kStackNodeSize = 12;

WindowStackNode* NodeUp(const WindowStackNode* node);
WindowStackNode* NodeDown(const WindowStackNode* node);
WindowImage* NodeSaved(const WindowStackNode* node);
void SetNodeUp(WindowStackNode* node, WindowStackNode* up);
void SetNodeDown(WindowStackNode* node, WindowStackNode* down);
void SetNodeSaved(WindowStackNode* node, WindowImage* saved);

/// Allocates the bottom node as WindowStackTop (nil, with WindowError 92, without memory).
void CreateStackBottom();

/// Dest := a plain image of the screen cells under W's rectangle, W's header with kind 'S'. Dest
/// needs room for 14 + CellBytes. WindowError 0; 93 for a nil W or Dest, 94 when W's rectangle
/// is off the screen or its CellBytes do not match it, both with nothing copied.
void ReadScreenArea(const WindowImage* w, WindowImage* dest);
/// Saves the screen under W's rectangle on the stack; W is not drawn. With CompressSaves the
/// saved image is packed, unless the area is larger than ExpandBuffer or its packed form does
/// not fit PackBuffer, when it is saved plain. WindowError 0, 92 (no memory: stack and heap as
/// before, the work buffers aside), 93 (nil W) or 94 (W's rectangle or size is bad); after 93
/// and 94 nothing is allocated.
void PushWindow(const WindowImage* w);
/// PushWindow, then ShowWindow when the push succeeded; WindowError from the first that fails.
void PushShowWindow(std::uint8_t effect, WindowImage* w);
/// Shows the top saved area with `effect` (never remapped), frees it and its node, and sets
/// ActiveWindow to the window below or the whole screen. Nothing at all on an empty stack.
void PopWindow(std::uint8_t effect);
/// PopWindow without drawing: the screen keeps the window.
void NoShowPopWindow();
/// ActiveWindow := P's rectangle, or the whole screen for nil.
void SetActiveWindow(const WindowImage* p);

}  // namespace qx
