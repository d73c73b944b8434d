/*
 * Shapes and places the text cursor through video BIOS interrupt 10h. The shape is a start and an
 * end line, and CursorOff, CursorOn and NormalCursor each pick a pair for SetCursor. Callers count
 * positions from 1 and the BIOS from 0, so the moves subtract one before SetPosition and
 * FindCursorF adds it back, on the active page.
 */
#include <quorvantix/screen/cursor.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

void SetPosition(std::uint8_t col, std::uint8_t row) {
  Registers r{};
  r.set_ah(0x02);
  r.set_bh(BiosByte(bda::kActivePage));
  r.set_dh(row);
  r.set_dl(col);
  Intr(0x10, r);
}

}  // namespace

void GetCursor(std::int16_t& start, std::int16_t& end) {
  Registers r{};
  r.set_ah(0x03);
  r.set_bh(0);
  Intr(0x10, r);
  start = r.ch();
  end = r.cl();
}

void SetCursor(std::int16_t start, std::int16_t end) {
  Registers r{};
  r.set_ah(0x01);
  r.set_ch(static_cast<std::uint8_t>(start));
  r.set_cl(static_cast<std::uint8_t>(end));
  Intr(0x10, r);
}

void CursorOff() {
  SetCursor(HiddenCursorStart, HiddenCursorEnd);
  std::int16_t s = 0, e = 0;
  GetCursor(s, e);
  // Some BIOSes do not keep a start line with bit 5 set; an end line of 1 hides it there.
  if (HiddenCursorStart != s && HiddenCursorEnd == 0) SetCursor(HiddenCursorStart, 1);
}

void CursorOn() {
  SetCursor(StartupCursorStart, StartupCursorEnd);
}

void NormalCursor() {
  // The row count is tested first, so it decides even when ScreenKind is 'M'.
  if (ScreenRows > 25) {
    SetCursor(5, 7);
  } else if (ScreenKind == 'M') {
    SetCursor(11, 12);
  } else {
    SetCursor(6, 7);
  }
}

void MoveCursor(std::int16_t x, std::int16_t y) {
  // Zero counts as 1. In a window whose left column is 10 (from 0), x = 3 gives column 12; past
  // the right or bottom edge the cursor stays where it was.
  const auto col = static_cast<std::uint8_t>((x == 0 ? 0 : x - 1) + (WindMin & 0xFF));
  if (col > (WindMax & 0xFF)) return;
  const auto row = static_cast<std::uint8_t>((y == 0 ? 0 : y - 1) + (WindMin >> 8));
  if (row > (WindMax >> 8)) return;
  SetPosition(col, row);
}

void MoveCursorF(std::int16_t x, std::int16_t y) {
  SetPosition(static_cast<std::uint8_t>(x == 0 ? 0 : x - 1),
              static_cast<std::uint8_t>(y == 0 ? 0 : y - 1));
}

void FindCursorF(std::int16_t& x, std::int16_t& y) {
  Registers r{};
  r.set_ah(0x03);
  r.set_bh(BiosByte(bda::kActivePage));
  Intr(0x10, r);
  x = static_cast<std::int16_t>(r.dl() + 1);
  y = static_cast<std::int16_t>(r.dh() + 1);
}

}  // namespace qx
