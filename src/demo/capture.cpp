// CaptureScreenArea: a plain window image of a screen rectangle, in a new heap block.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/window_memory.h>

namespace qx {

// Both corners belong to the rectangle, and a cell takes two bytes: (1, 1) to (80, 25) gives
// row_bytes 160, size 4000 and a block of 4014 bytes. The caller owns the new block. On failure
// the message stays for a second and the call returns normally, so a caller has to look at
// WindowError before using image.
void CaptureScreenArea(WindowImage*& image, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                       std::int16_t y2) {
  const int row_bytes = (x2 - x1 + 1) * 2;
  const int size = row_bytes * (y2 - y1 + 1);
  void* block = nullptr;
  QxGetMem(block, static_cast<std::uint16_t>(size + 14));
  image = static_cast<WindowImage*>(block);
  if (WindowError != kErrNone) {
    MoveCursorF(1, 25);
    Write("Unable to create window area");
    Delay(1000);
    MoveCursorF(1, 25);
    // As many blanks as the message has characters, so just the message is wiped from the row.
    Write(std::string(28, ' '));
    return;
  }
  std::uint8_t* screen = Mem().Host(VideoBase);
  // Row by row, because a screen row can be wider than the rectangle while the image holds its
  // rows end to end: row y1 + 2 starts at 2 * row_bytes.
  for (int y = y1; y <= y2; ++y) {
    FMoveScreen(screen + CellOffset(x1, y),
                ImageData(image) + static_cast<std::ptrdiff_t>(y - y1) * row_bytes,
                static_cast<std::uint16_t>(row_bytes));
  }
  ImageHeader h;
  h.class_letter = kClassWindow;
  h.kind_letter = kKindPlain;
  h.packed_length = 0;
  h.cell_bytes = static_cast<std::uint16_t>(size);
  h.x1 = static_cast<std::uint8_t>(x1);
  h.y1 = static_cast<std::uint8_t>(y1);
  h.x2 = static_cast<std::uint8_t>(x2);
  h.y2 = static_cast<std::uint8_t>(y2);
  h.cap_left = static_cast<std::uint8_t>(ScreenLeft);
  h.cap_top = static_cast<std::uint8_t>(ScreenTop);
  h.cap_cols = static_cast<std::uint8_t>(ScreenCols);
  h.cap_rows = static_cast<std::uint8_t>(ScreenRows);
  WriteImageHeader(image, h);
}

}  // namespace qx
