// The window stack: nodes, ReadScreenArea, the pushes and the pops.
#include <quorvantix/windows/window_stack.h>

#include <cstring>
#include <span>

#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

namespace {

// Saves the screen under a window in a heap image and puts it back later, last in first out. The
// nodes form a doubly linked list from WindowStackTop down to a bottom node that holds no image,
// and CreateStackBottom must have made that node before a push can succeed. A push checks the
// rectangle, allocates, copies the screen and links the node last, so a failure leaves the list as
// it was. A pop redraws the saved image if asked, frees it and its node, and sets ActiveWindow
// from the node below. Results are reported through the shared WindowError.
constexpr std::size_t kUp = 0;
constexpr std::size_t kDown = 4;
constexpr std::size_t kSaved = 8;

std::uint8_t* NodeBytes(WindowStackNode* node) {
  return reinterpret_cast<std::uint8_t*>(node);
}
const std::uint8_t* NodeBytes(const WindowStackNode* node) {
  return reinterpret_cast<const std::uint8_t*>(node);
}

// Heap blocks live in the emulated memory, so every link is a real far pointer.
void* LoadPointer(const WindowStackNode* node, std::size_t at) {
  // The offset word comes first in memory, but FarPtr takes the segment first, hence the reversed
  // order of the two loads.
  const FarPtr p{LoadWord(NodeBytes(node) + at + 2), LoadWord(NodeBytes(node) + at)};
  return p.IsNil() ? nullptr : Mem().Host(p);
}

void StorePointer(WindowStackNode* node, std::size_t at, const void* host) {
  FarPtr p{};
  // A non-null `host` must lie in the emulated memory, or it has no linear address to store. Null
  // is stored as a nil pointer.
  if (host != nullptr) p = Memory::FarOf(Mem().LinearOf(host).value());
  StoreWord(NodeBytes(node) + at, p.off);
  StoreWord(NodeBytes(node) + at + 2, p.seg);
}

// Reads the rows under W's rectangle into Dest's cells with the cursor hidden.
void CopyScreenRows(const WindowImage* w, WindowImage* dest) {
  // The cursor is changed and put back only if it was showing. The rectangle is not checked here:
  // callers run CheckPlaced first.
  std::int16_t start = 0, end = 0;
  GetCursor(start, end);
  const bool hide = start != HiddenCursorStart;
  if (hide) SetCursor(HiddenCursorStart, HiddenCursorEnd);
  // Both edges belong to the rectangle: columns 10 to 29 are 20 cells, 40 bytes a row.
  const int row_bytes = (X2(w) - X1(w) + 1) * 2;
  const std::uint8_t* screen = Mem().Host(VideoBase);
  std::uint8_t* out = ImageData(dest);
  for (int row = Y1(w); row <= Y2(w); ++row) {
    FMoveScreen(screen + CellOffset(X1(w), row), out, static_cast<std::uint16_t>(row_bytes));
    out += row_bytes;
  }
  // The header brings W's rectangle and size along, but also W's kind. The kind must therefore be
  // set after the copy, because the cells just read are plain even when W itself is packed.
  std::memmove(ImageBytes(dest), ImageBytes(w), kImageHeaderSize);
  SetKindLetter(dest, kKindPlain);
  WindowError = kErrNone;
  if (hide) SetCursor(start, end);
}

// Frees a node that was never linked, keeping the WindowError of the failure.
void DropNode(WindowStackNode*& node) {
  const std::uint16_t error = WindowError;
  QxFreeMem(node, kStackNodeSize);
  WindowError = error;
}

void Pop(bool show, std::uint8_t effect) {
  // The first test covers a stack that was never created, the second the bottom node, whose Saved
  // is nil. Either way nothing is touched, WindowError included.
  if (WindowStackTop == nullptr || NodeSaved(WindowStackTop) == nullptr) return;
  WindowImage* saved = NodeSaved(WindowStackTop);
  if (show) {
    // The saved cells are in the screen's colours already.
    const bool auto_mono = AutoMonoMap;
    AutoMonoMap = false;
    ShowWindow(effect, saved);
    AutoMonoMap = auto_mono;
  }
  FreeWindow(saved);
  // Read before the node is freed, since the link lives inside the node. It is not nil here: a
  // node with a saved image was linked above an existing one.
  WindowStackNode* down = NodeDown(WindowStackTop);
  QxFreeMem(WindowStackTop, kStackNodeSize);
  WindowStackTop = down;
  SetNodeUp(WindowStackTop, nullptr);
  // A saved image carries its window's rectangle, so this makes the window below active. At the
  // bottom node Saved is nil, which selects the whole screen.
  SetActiveWindow(NodeSaved(WindowStackTop));
}

}  // namespace

WindowStackNode* NodeUp(const WindowStackNode* node) {
  return static_cast<WindowStackNode*>(LoadPointer(node, kUp));
}
WindowStackNode* NodeDown(const WindowStackNode* node) {
  return static_cast<WindowStackNode*>(LoadPointer(node, kDown));
}
WindowImage* NodeSaved(const WindowStackNode* node) {
  return static_cast<WindowImage*>(LoadPointer(node, kSaved));
}
void SetNodeUp(WindowStackNode* node, WindowStackNode* up) {
  StorePointer(node, kUp, up);
}
void SetNodeDown(WindowStackNode* node, WindowStackNode* down) {
  StorePointer(node, kDown, down);
}
void SetNodeSaved(WindowStackNode* node, WindowImage* saved) {
  StorePointer(node, kSaved, saved);
}

void CreateStackBottom() {
  QxGetMem(WindowStackTop, kStackNodeSize);
  if (WindowStackTop == nullptr) return;
  // The links are set to nil explicitly because the pops and NodeSaved rely on them, whatever the
  // allocated block held.
  SetNodeUp(WindowStackTop, nullptr);
  SetNodeDown(WindowStackTop, nullptr);
  SetNodeSaved(WindowStackTop, nullptr);
}

void ReadScreenArea(const WindowImage* w, WindowImage* dest) {
  WindowError = dest == nullptr ? kErrNil : CheckPlaced(w);
  if (WindowError != kErrNone) return;
  CopyScreenRows(w, dest);
}

void PushWindow(const WindowImage* w) {
  WindowError = CheckPlaced(w);
  if (WindowError != kErrNone) return;
  if (WindowStackTop == nullptr) {  // the start-up could not create the stack
    WindowError = kErrNoMemory;
    return;
  }
  WindowStackNode* node = nullptr;
  QxGetMem(node, kStackNodeSize);
  if (node == nullptr) return;

  // With CompressSaves the area goes through the work buffers. An area larger than ExpandBuffer,
  // or one whose packed form does not fit PackBuffer (little repetition in a large area), is
  // saved plain instead.
  const bool through_buffers = CompressSaves && CellBytes(w) <= ExpandBufferRoom();
  bool packed = false;
  if (through_buffers) {
    if (!EnsureExpandBuffer() || !EnsurePackBuffer()) {
      DropNode(node);
      return;
    }
    CopyScreenRows(w, ExpandBuffer);
    // The span limits the packed form to what PackBuffer holds. An error from here does not fail
    // the push: it only leads to a plain save, and WindowError is cleared at the end.
    CompressImage(ExpandBuffer,
                  std::span(ImageBytes(PackBuffer), kImageHeaderSize + PackBufferRoom()));
    packed = WindowError == kErrNone;
  }
  // The block is sized for the form actually kept: a plain area of 20 by 6 cells takes 14 + 240 =
  // 254 bytes.
  const std::uint16_t size = static_cast<std::uint16_t>(
      kImageHeaderSize + (packed ? PackedLength(PackBuffer) : CellBytes(w)));
  WindowImage* saved = nullptr;
  QxGetMem(saved, size);
  if (saved == nullptr) {
    // The node is not linked yet, so freeing it is enough to leave the stack as it was, with the
    // allocation's WindowError kept.
    DropNode(node);
    return;
  }
  if (packed) {
    CopyImage(PackBuffer, saved);
  } else if (through_buffers) {
    CopyImage(ExpandBuffer, saved);  // already read
  } else {
    CopyScreenRows(w, saved);
  }

  // Linking starts once nothing can fail any more. The new node must take the old top as its Down
  // before WindowStackTop is moved.
  SetNodeUp(node, nullptr);
  SetNodeDown(node, WindowStackTop);
  SetNodeSaved(node, saved);
  SetNodeUp(WindowStackTop, node);
  WindowStackTop = node;
  WindowError = kErrNone;
}

void PushShowWindow(std::uint8_t effect, WindowImage* w) {
  PushWindow(w);
  // A failed push means nothing could restore the screen later, so the window is not drawn.
  if (WindowError == kErrNone) ShowWindow(effect, w);
}

void PopWindow(std::uint8_t effect) {
  Pop(true, effect);
}

void NoShowPopWindow() {
  Pop(false, 0);
}

void SetActiveWindow(const WindowImage* p) {
  if (p == nullptr) {
    ActiveWindow = {1, 1, ScreenCols, ScreenRows};
  } else {
    ActiveWindow = {X1(p), Y1(p), X2(p), Y2(p)};
  }
}

}  // namespace qx
