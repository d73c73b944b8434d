// ClearScn, ClearScnHome, NewLine and SnapShot.
#include <quorvantix/screen/clearing.h>

#include <cstring>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

void RestoreWindow(std::uint16_t min, std::uint16_t max) {
  // The packed corners hold the column in the low byte and the row in the high byte, from 0, while
  // Window counts from 1: 0x184F becomes column 80, row 25.
  Window((min & 0xFF) + 1, (min >> 8) + 1, (max & 0xFF) + 1, (max >> 8) + 1);
}

}  // namespace

void ClearScn() {
  // Saved first, because ClearWindow clears only the current window, which is widened to the full
  // screen for it.
  const std::uint16_t min = WindMin, max = WindMax;
  Window(1, 1, ScreenCols, ScreenRows);
  ClearWindow();
  RestoreWindow(min, max);
}

void ClearScnHome() {
  MoveCursorF(1, 1);
  ClearScn();
}

void NewLine() {
  FastString("", kCursorNewLine);
}

void SnapShot(std::int16_t mode, void* buffer) {
  if (buffer == nullptr) return;
  ScreenOff();
  // The shape is read before hiding, so that it can be put back at the end.
  std::int16_t start = 0, end = 0;
  GetCursor(start, end);
  SetCursor(HiddenCursorStart, HiddenCursorEnd);
  // The display is blanked, so a plain copy cannot snow.
  const std::size_t bytes = static_cast<std::size_t>(ScreenCols) * ScreenRows * 2;
  std::uint8_t* screen = Mem().Host(VideoBase);
  if (mode == kSnapSave || mode == kSnapSaveAndClear) std::memcpy(buffer, screen, bytes);
  // Cleared only after the copy, or the buffer would receive blanks.
  if (mode == kSnapSaveAndClear) ClearScn();
  if (mode == kSnapRestore) std::memcpy(screen, buffer, bytes);
  SetCursor(start, end);
  ScreenOn();
}

}  // namespace qx
