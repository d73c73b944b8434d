// Where a field's cells lie and how they are read and written in video memory.
#include <quorvantix/fields/field_cells.h>

#include <algorithm>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/retrace.h>
#include <quorvantix/screen/video_state.h>

namespace qx::field {

namespace {

bool IsStringInput(char c) {
  return std::string_view("|#&~><").find(c) != std::string_view::npos;
}
// Only "#" is in both sets, so "&" is an input position in a string mask but a fixed character in
// a numeric one.
bool IsNumericInput(char c) {
  return std::string_view("#$,*@.").find(c) != std::string_view::npos;
}

std::uint32_t BiosColumns() {
  const std::uint32_t cols = BiosWord(bda::kColumns) & 0xFF;
  // A zero width is replaced because the callers divide by this value.
  return cols == 0 ? 80 : cols;
}

// Cells per row in video memory: 40 in the 40-column modes 0 and 1, else 80.
std::uint32_t RowCells() {
  return BiosByte(bda::kVideoMode) < 2 ? 40 : 80;
}

std::uint32_t ScreenCells() {
  return static_cast<std::uint32_t>(std::max<int>(ScreenRows, 1)) * BiosColumns();
}

bool SnowProne() {
  return CheckSnow && ScreenKind == 'C';
}

std::uint32_t CellAddress(std::uint32_t row, std::uint32_t col, std::uint32_t row_cells) {
  // A cell takes two bytes, the character and then its attribute: row 1, column 5 with 80 cells a
  // row lies at offset (80 + 5) * 2 = 170.
  return VideoBase.Plus(static_cast<std::uint16_t>((row * row_cells + col) * 2)).Linear();
}

}  // namespace

FieldCells::FieldCells(std::int16_t x, std::int16_t y, std::string_view mask, char value_type,
                       bool wait_on_writes)
    : type_(value_type),
      numeric_(value_type == 'R' || value_type == 'I'),
      snow_(SnowProne()),
      snow_on_writes_(SnowProne() && wait_on_writes),
      columns_(BiosColumns()),
      row_cells_(RowCells()) {
  // WindMin holds the window's left column in its low byte and its top row in the high byte, both
  // from 0. With x = 3, y = 1 and WindMin = 0x0205 the column is 7 and the row 2, so start_ is 2 *
  // 80 + 7 = 167 on an 80-column screen.
  const std::uint32_t col = (x > 1 ? static_cast<std::uint32_t>(x - 1) : 0) + (WindMin & 0xFF);
  const std::uint32_t row = (y > 1 ? static_cast<std::uint32_t>(y - 1) : 0) + (WindMin >> 8);
  start_ = row * columns_ + col;
  const std::uint32_t screen = ScreenCells();
  // A start below the screen or right of its edge leaves no room, so the mask becomes empty and
  // size() is 0. On 25 rows of 80, a start at 1990 leaves room for 10 cells.
  const std::size_t room = start_ < screen && col < columns_ ? screen - start_ : 0;
  mask_ = std::string(mask.substr(0, std::min({mask.size(), kMaxMask, room})));
}

bool FieldCells::IsInput(std::size_t i) const {
  // The bounds test makes any index past the mask a non-input, which Group relies on to stop.
  return i < mask_.size() && (numeric_ ? IsNumericInput(mask_[i]) : IsStringInput(mask_[i]));
}

std::uint32_t FieldCells::Address(std::size_t i) const {
  const std::uint32_t cell = start_ + static_cast<std::uint32_t>(i);
  // Cells are counted in BIOS columns but stored in rows of row_cells_, so the number is split
  // into row and column first. With 40 columns and 80-cell rows, cell 45 is row 1, column 5, not
  // the 45th cell in memory.
  return CellAddress(cell / columns_, cell % columns_, row_cells_);
}

std::uint8_t FieldCells::Char(std::size_t i) const {
  // Reads wait on a snow-prone adapter whatever wait_on_writes says; that argument governs only
  // SetChar and SetAttr.
  if (snow_) WaitRetrace();
  return Mem().Read8(Address(i));
}
std::uint8_t FieldCells::Attr(std::size_t i) const {
  if (snow_) WaitRetrace();
  return Mem().Read8(Address(i) + 1);
}
void FieldCells::SetChar(std::size_t i, std::uint8_t ch) const {
  if (snow_on_writes_) WaitRetrace();
  Mem().Write8(Address(i), ch);
}
void FieldCells::SetAttr(std::size_t i, std::uint8_t attr) const {
  if (snow_on_writes_) WaitRetrace();
  Mem().Write8(Address(i) + 1, attr);
}

std::optional<std::size_t> FieldCells::First() const {
  for (std::size_t i = 0; i < size(); ++i) {
    if (IsInput(i)) return i;
  }
  return std::nullopt;
}
std::optional<std::size_t> FieldCells::Last() const {
  for (std::size_t i = size(); i > 0; --i) {
    if (IsInput(i - 1)) return i - 1;
  }
  return std::nullopt;
}
std::optional<std::size_t> FieldCells::Next(std::size_t i) const {
  for (std::size_t j = i + 1; j < size(); ++j) {
    if (IsInput(j)) return j;
  }
  return std::nullopt;
}
std::optional<std::size_t> FieldCells::Prev(std::size_t i) const {
  // Cell i itself is not tested, and an i beyond the mask is clamped, so Prev(size()) gives the
  // last input position.
  for (std::size_t j = std::min(i, size()); j > 0; --j) {
    if (IsInput(j - 1)) return j - 1;
  }
  return std::nullopt;
}

std::pair<std::size_t, std::size_t> FieldCells::Group(std::size_t i) const {
  // Cell i is taken as part of the group without a test, so a fixed character comes back with any
  // input positions touching it.
  std::size_t first = i, last = i;
  while (first > 0 && IsInput(first - 1)) --first;
  while (IsInput(last + 1)) ++last;
  return {first, last};
}

std::uint16_t FieldCells::InputNumber(std::size_t i) const {
  std::uint16_t n = 0;
  // With the string mask "##-##", cell 3 gives 3; the fixed cell 2 gives 2, the count before it.
  for (std::size_t j = 0; j <= i && j < size(); ++j) {
    if (IsInput(j)) ++n;
  }
  return n;
}

std::size_t FieldCells::CellOfPosition(std::uint16_t n) const {
  const auto first = First();
  if (!first) return 0;
  std::size_t cell = *first;
  if (n > 0) {
    // With "##-##", n = 3 steps from cell 0 to 1 to 3; n = 9 runs out of positions and stays on
    // cell 4.
    for (std::uint16_t k = 1; k < n; ++k) {
      const auto next = Next(cell);
      if (!next) break;
      cell = *next;
    }
    return cell;
  }
  // For n = 0 the screen itself is searched, so the field must already be drawn for the blanks to
  // mean anything.
  for (std::optional<std::size_t> c = first; c; c = Next(*c)) {
    if (Char(*c) == ' ') return *c;
  }
  return *first;
}

std::optional<std::size_t> FieldCells::CursorCell() const {
  // The BIOS keeps one cursor word per page, row in the high byte and column in the low one.
  const std::uint16_t w =
      BiosWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * BiosByte(bda::kActivePage)));
  const std::uint32_t cell = (w >> 8) * columns_ + (w & 0xFF);
  // The first test must come first: the unsigned subtraction would wrap for a cursor before the
  // field.
  if (cell < start_ || cell - start_ >= size()) return std::nullopt;
  return cell - start_;
}

void FieldCells::PutCursor(std::size_t i) const {
  const std::uint32_t cell = start_ + static_cast<std::uint32_t>(i);
  // Interrupt 10h, function 02h, takes the row and column from 0, so the cell number needs no
  // adjusting.
  Registers r;
  r.set_ah(0x02);
  r.set_bh(BiosByte(bda::kActivePage));
  r.set_dh(static_cast<std::uint8_t>(cell / columns_));
  r.set_dl(static_cast<std::uint8_t>(cell % columns_));
  Intr(0x10, r);
}

void WriteStatusText(int col, int row, std::string_view text) {
  if (row < 1 || row > ScreenRows) return;
  const std::uint32_t columns = BiosColumns();
  const std::uint32_t row_cells = RowCells();
  const bool snow = SnowProne();
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A col below 1 wraps to a huge unsigned value, so the test below ends the loop before
    // anything is written.
    const std::uint32_t c = static_cast<std::uint32_t>(col - 1) + static_cast<std::uint32_t>(k);
    if (c >= columns || c >= row_cells) break;
    if (snow) WaitRetrace();
    Mem().Write8(CellAddress(static_cast<std::uint32_t>(row - 1), c, row_cells),
                 static_cast<std::uint8_t>(text[k]));
  }
}

}  // namespace qx::field
