// FastWrite, FastString, FastAtt, GetAtt and ClearWindow.
#include <quorvantix/screen/fast_write.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/retrace.h>

namespace qx {

namespace {

enum class Store { kCell, kCharacter, kAttribute };

std::uint8_t Lo(std::uint16_t w) {
  return static_cast<std::uint8_t>(w);
}
std::uint8_t Hi(std::uint16_t w) {
  return static_cast<std::uint8_t>(w >> 8);
}

// The write position of the active page, as the BIOS data area gives it.
struct Position {
  std::uint8_t page;
  std::uint16_t seg;
  unsigned cols;
  int col, row;

  std::uint16_t Offset() const { return static_cast<std::uint16_t>((row * cols + col) * 2); }
};

Position CursorPosition() {
  Position p{};
  p.page = BiosByte(bda::kActivePage);
  const bool mono = EquipmentSaysMono(BiosWord(bda::kEquipment));
  p.seg =
      static_cast<std::uint16_t>((mono ? kMonoTextSegment : kColourTextSegment) + p.page * 0x100);
  p.cols = Lo(BiosWord(bda::kColumns));
  const std::uint16_t cursor = BiosWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * p.page));
  p.col = Lo(cursor);
  p.row = Hi(cursor);
  return p;
}

void PlaceCursor(const Position& p) {
  Registers r{};
  r.set_ah(0x02);
  r.set_bh(p.page);
  r.set_dl(static_cast<std::uint8_t>(p.col));
  r.set_dh(static_cast<std::uint8_t>(p.row));
  Intr(0x10, r);
}

// Moves to the window's left column of the next row; below the bottom row the window scrolls
// (when `scroll`) and the position stays on the bottom row. False when it would scroll but may
// not.
bool NextLine(Position& p, bool scroll) {
  p.col = Lo(WindMin);
  ++p.row;
  if (p.row > Hi(WindMax)) {
    if (!scroll) return false;
    ScrollWindowUp();
    p.row = Hi(WindMax);
  }
  return true;
}

// The loop the three writers share: n cells from the cursor, wrapping after every cell,
// including the last. Returns the position after the last cell.
Position WriteCells(Store store, const std::uint8_t* chars, std::size_t n, std::uint8_t attr) {
  Position p = CursorPosition();
  Memory& mem = Mem();
  std::uint16_t off = p.Offset();
  for (std::size_t i = 0; i < n; ++i) {
    if (CheckSnow) WaitRetrace();
    const FarPtr at{p.seg, off};
    switch (store) {
      case Store::kCell:
        mem.Write16(at, static_cast<std::uint16_t>(attr << 8 | chars[i]));
        break;
      case Store::kCharacter:
        mem.Write8(at, chars[i]);
        break;
      case Store::kAttribute:
        mem.Write8(at.Plus(1), attr);
        break;
    }
    ++p.col;
    off = static_cast<std::uint16_t>(off + 2);
    if (p.col > Lo(WindMax)) {
      if (!NextLine(p, store != Store::kAttribute)) break;
      off = p.Offset();
    }
  }
  return p;
}

void PlaceCursorForMode(Position p, std::int16_t mode) {
  switch (static_cast<std::uint8_t>(mode)) {
    case kCursorAfterText:
      break;
    case kCursorStays:
      return;
    default:
      NextLine(p, true);
      break;
  }
  PlaceCursor(p);
}

const std::uint8_t* Bytes(std::string_view s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace

void FastWrite(std::string_view s, std::int16_t fg, std::int16_t bg, std::int16_t mode) {
  s = s.substr(0, kMaxStringLength);
  PlaceCursorForMode(WriteCells(Store::kCell, Bytes(s), s.size(), MakeAttr(fg, bg)), mode);
}

void FastString(std::string_view s, std::int16_t mode) {
  s = s.substr(0, kMaxStringLength);
  PlaceCursorForMode(WriteCells(Store::kCharacter, Bytes(s), s.size(), 0), mode);
}

void FastAtt(std::uint16_t count, std::int16_t fg, std::int16_t bg) {
  WriteCells(Store::kAttribute, nullptr, count, MakeAttr(fg, bg));
}

void GetAtt(std::int16_t& fg, std::int16_t& bg) {
  const Position p = CursorPosition();
  if (CheckSnow) {
    const bool mono = EquipmentSaysMono(BiosWord(bda::kEquipment));
    WaitRetrace(mono ? kStatusMono : kStatusColour);
  }
  SplitAttr(fg, bg, Mem().Read8(FarPtr{p.seg, p.Offset()}.Plus(1)));
}

void ClearWindow() {
  ScrollWindowUp(0);
}

}  // namespace qx
