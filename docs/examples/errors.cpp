// Errors and memory: WindowError after each call, an image packed into a destination of the
// packed bound, and one refused because its destination is too small.
#include <cstdint>
#include <string>
#include <vector>

#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_image.h>
#include <quorvantix/windows/window_memory.h>
#include "example.h"

namespace {

void Say(const std::string& what) {
  qx::FastWrite(what + ": WindowError " + std::to_string(qx::WindowError), 15, 0,
                qx::kCursorNewLine);
}

}  // namespace

void Example() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(7, 0);
  qx::ClearScnHome();

  qx::ShowWindow(0, nullptr);
  Say("ShowWindow of a nil image");  // 93

  // A window of the library is packed; its plain form takes 14 + CellBytes bytes.
  const qx::WindowImage* packed = qx::GetDemoWindow(3);
  std::vector<std::uint8_t> plain(qx::kImageHeaderSize + qx::CellBytes(packed));
  qx::ExpandImage(packed, qx::AsImage(plain.data()));
  Say("ExpandImage");  // 0

  // Packing it again needs a destination of the packed bound...
  std::vector<std::uint8_t> bound(qx::PackedImageBound(qx::CellBytes(packed)));
  qx::CompressImage(qx::AsImage(plain.data()), bound);
  Say("CompressImage into " + std::to_string(bound.size()) + " bytes");  // 0
  // ... or one known to be large enough: this one is not, and nothing is written.
  std::vector<std::uint8_t> small(100);
  qx::CompressImage(qx::AsImage(plain.data()), small);
  Say("CompressImage into 100 bytes");  // 94

  // Heap blocks are taken and given back by size.
  void* block = nullptr;
  qx::QxGetMem(block, 4000);
  Say("QxGetMem of 4000 bytes");  // 0
  qx::QxFreeMem(block, 4000);
  Say("QxFreeMem");  // 0
  qx::QxFreeMem(block, 4000);
  Say("QxFreeMem of a nil pointer");  // 93
  qx::PauseKb();
}
