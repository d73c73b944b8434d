// RMenuMaker: the page it works on comes from the BIOS data area on every call; the engine keeps
// no state of its own. Only cells of the 80 x 25 page (offsets below 4000) are ever read or
// written, whatever rectangle the caller gives.
#include <quorvantix/menus/menu_engine.h>

#include <optional>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/retrace.h>

namespace qx {

namespace {

constexpr std::uint32_t kRowBytes = kScreenRowBytes;
constexpr std::uint32_t kPageBytes = 25 * kRowBytes;  // 80 x 25 cells
constexpr std::uint32_t kBytesPerPageNumber = 4096;
// One call's view of the screen: the page, the rectangle and the marker characters.
class Engine {
 public:
  Engine(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, std::uint8_t start,
         std::uint8_t end)
      : x1_(x1 & 0xFF), y1_(y1 & 0xFF), x2_(x2 & 0xFF), y2_(y2 & 0xFF), start_(start), end_(end) {
    const bool mono = EquipmentSaysMono(BiosWord(bda::kEquipment));
    const std::uint32_t segment = mono ? kMonoTextSegment : kColourTextSegment;
    page_ = segment * 16 + BiosByte(bda::kActivePage) * kBytesPerPageNumber;
    snow_ = CheckSnow && !mono;
  }

  // A cell of the page that lies inside the rectangle.
  bool Inside(std::uint32_t off) const {
    if (off >= kPageBytes || off % 2 != 0) return false;
    const unsigned col = off % kRowBytes / 2 + 1;
    const unsigned row = off / kRowBytes + 1;
    return x1_ <= col && col <= x2_ && y1_ <= row && row <= y2_;
  }

  // The character of a cell inside the rectangle; cells outside are not read and match nothing.
  std::optional<std::uint8_t> CharAt(std::uint32_t off) const {
    if (!Inside(off)) return std::nullopt;
    if (snow_) WaitRetrace();
    return Mem().Read8(page_ + off);
  }
  bool Holds(std::uint32_t off, std::uint8_t ch) const {
    const auto c = CharAt(off);
    return c && *c == ch;
  }
  bool IsStart(std::uint32_t off) const { return Holds(off, start_); }

  std::uint8_t Attr(std::uint32_t off) const {
    if (snow_) WaitRetrace();
    return Mem().Read8(page_ + off + 1);
  }
  void SetAttr(std::uint32_t off, std::uint8_t attr) const {
    if (snow_) WaitRetrace();
    Mem().Write8(page_ + off + 1, attr);
  }

  // The first item in reading order.
  bool First(std::int16_t& item, std::uint16_t& pos) const {
    for (std::uint32_t off = 0; off < kPageBytes; off += 2) {
      if (IsStart(off)) {
        item = 1;
        pos = static_cast<std::uint16_t>(off);
        return true;
      }
    }
    item = 0;
    return false;
  }

  // The next item in reading order; an item in column 80 has none.
  bool Next(std::int16_t& item, std::uint16_t& pos) const {
    if (pos % kRowBytes == kRowBytes - 2) return false;
    for (std::uint32_t off = pos + 2u; off < kPageBytes; off += 2) {
      if (IsStart(off)) {
        ++item;
        pos = static_cast<std::uint16_t>(off);
        return true;
      }
    }
    return false;
  }

  bool Previous(std::int16_t& item, std::uint16_t& pos) const {
    for (std::uint32_t off = pos; off >= 2;) {
      off -= 2;
      if (IsStart(off)) {
        --item;
        pos = static_cast<std::uint16_t>(off);
        return true;
      }
    }
    return false;
  }

  // Start characters strictly between two offsets, in reading order.
  int StartsBetween(std::uint32_t from, std::uint32_t to) const {
    int n = 0;
    for (std::uint32_t off = from + 2; off < to; off += 2) n += IsStart(off) ? 1 : 0;
    return n;
  }

  // The item straight below; the number counts every item passed in reading order.
  void Down(std::int16_t& item, std::uint16_t& pos) const {
    for (std::uint32_t off = pos + kRowBytes; off < kPageBytes; off += kRowBytes) {
      if (IsStart(off)) {
        item = static_cast<std::int16_t>(item + 1 + StartsBetween(pos, off));
        pos = static_cast<std::uint16_t>(off);
        return;
      }
    }
  }

  void Up(std::int16_t& item, std::uint16_t& pos) const {
    for (std::uint32_t off = pos; off >= kRowBytes;) {
      off -= kRowBytes;
      if (IsStart(off)) {
        item = static_cast<std::int16_t>(item - 1 - StartsBetween(off, pos));
        pos = static_cast<std::uint16_t>(off);
        return;
      }
    }
  }

  // Whether the item's text, from its start character to its end character, holds `ch`.
  bool Contains(std::uint16_t pos, std::uint8_t ch) const {
    for (std::uint32_t off = pos; off < kPageBytes; off += 2) {
      const auto c = CharAt(off);
      if (!c) continue;
      if (*c == ch) return true;
      if (*c == end_) return false;
    }
    return false;
  }

  // The bar's cells: from the cell after the start character up to the end character inside the
  // rectangle, at most 80 cells and never past the page.
  template <typename Visit>
  void BarCells(std::uint16_t pos, Visit visit) const {
    for (std::uint32_t k = 0; k < 80; ++k) {
      const std::uint32_t off = pos + 2 * (k + 1);
      if (off >= kPageBytes || Holds(off, end_)) return;
      visit(off, k);
    }
  }

  void Paint(std::uint16_t pos, std::uint8_t attr, MenuBarSave& save) const {
    if (save.Switch == kMenuBarOff) return;
    BarCells(pos, [&](std::uint32_t off, std::uint32_t k) {
      save.Attrs[k] = Attr(off);
      SetAttr(off, attr);
    });
  }

  void Remove(std::uint16_t pos, const MenuBarSave& save) const {
    if (save.Switch == kMenuBarOff) return;
    BarCells(pos, [&](std::uint32_t off, std::uint32_t k) { SetAttr(off, save.Attrs[k]); });
  }

 private:
  unsigned x1_, y1_, x2_, y2_;
  std::uint8_t start_, end_;
  std::uint32_t page_ = 0;
  bool snow_ = false;
};

void Initialise(const Engine& e, std::uint8_t attr, std::int16_t& item, std::uint16_t& pos,
                MenuBarSave& save) {
  if (!e.First(item, pos)) return;
  save.Switch = 0;
  e.Paint(pos, attr, save);
}

// Goes to item number `item` (counting from the first item) and paints the bar there, or on
// the last item when there are fewer.
void Jump(const Engine& e, std::uint8_t attr, std::int16_t& item, std::uint16_t& pos,
          MenuBarSave& save) {
  const std::int16_t target = item;
  if (target == 1) {
    Initialise(e, attr, item, pos, save);
    return;
  }
  if (!e.First(item, pos)) return;
  while (item != target && e.Next(item, pos)) {
  }
  e.Paint(pos, attr, save);
}

// S and V: the bar goes to the first item holding `search`.
bool Search(const Engine& e, std::uint8_t search, std::uint8_t attr, std::int16_t& item,
            std::uint16_t& pos, MenuBarSave& save) {
  if (!e.First(item, pos)) return false;
  do {
    if (e.Contains(pos, search)) {
      e.Paint(pos, attr, save);
      return true;
    }
  } while (e.Next(item, pos));
  return false;
}

}  // namespace

void RMenuMaker(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, char cmd,
                std::int16_t fg, std::int16_t bg, std::uint8_t start_char, std::uint8_t end_char,
                std::uint8_t search_char, std::int16_t& item, std::uint16_t& position,
                MenuBarSave& save) {
  const Engine e(x1, y1, x2, y2, start_char, end_char);
  const auto attr = static_cast<std::uint8_t>(bg * 16 + (fg & 15));
  const char command = (cmd >= 'a' && cmd <= 'z') ? static_cast<char>(cmd - 'a' + 'A') : cmd;

  if (command == 'I') {
    Initialise(e, attr, item, position, save);
    return;
  }
  if (command == 'J') {
    Jump(e, attr, item, position, save);
    return;
  }
  // The screen changed under the menu: there is no item where the caller's state says.
  if (!e.IsStart(position)) return;

  switch (command) {
    case 'M':
      e.Remove(position, save);
      Jump(e, attr, item, position, save);
      break;
    case 'S':
    case 'V': {
      e.Remove(position, save);
      const std::int16_t target = item;
      if (Search(e, search_char, attr, item, position, save)) break;
      if (command == 'V') {
        item = 0;
        break;
      }
      item = target;
      Jump(e, attr, item, position, save);
      break;
    }
    case 'R':
      e.Remove(position, save);
      e.Next(item, position);
      e.Paint(position, attr, save);
      break;
    case 'L':
      e.Remove(position, save);
      e.Previous(item, position);
      e.Paint(position, attr, save);
      break;
    case 'D':
      e.Remove(position, save);
      e.Down(item, position);
      e.Paint(position, attr, save);
      break;
    case 'U':
      e.Remove(position, save);
      e.Up(item, position);
      e.Paint(position, attr, save);
      break;
    case 'E':
      e.Remove(position, save);
      break;
    case 'B':
      e.Remove(position, save);
      save.Switch = kMenuBarOff;
      break;
    case 'T':
      save.Switch = 0;
      e.Paint(position, attr, save);
      break;
    default:
      break;
  }
}

}  // namespace qx
