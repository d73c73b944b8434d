// MapField: show a value through a mask, or edit the field on the screen with the editing keys
// until an exit key, then read the value back from video memory. Keys come from the keyboard
// BIOS (look, then read); the status line follows the BIOS insert and lock flags.
#include <cctype>

#include <quorvantix/fields/field_cells.h>
#include <quorvantix/fields/field_editor.h>
#include <quorvantix/fields/field_value.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

using field::FieldCells;

constexpr std::size_t kMaxValue = 255;  // a value is a length-prefixed string

bool IsExitScan(std::uint8_t s) {
  return s == kScanEsc || s == kScanEnter || s == kScanTab || s == kScanUp || s == kScanDown ||
         s == kScanPgUp || s == kScanPgDn || s == kScanAltHome || (s >= kScanF1 && s <= kScanF10);
}
bool IsEditScan(std::uint8_t s) {
  return s == kScanLeft || s == kScanRight || s == kScanHome || s == kScanEnd || s == kScanDel ||
         s == kScanBackspace || s == kScanIns || s == kScanCtrlEnd;
}

enum class KeyClass { kChar, kEdit, kExit };

struct Key {
  std::uint8_t scan = 0;
  std::uint8_t ch = 0;
  KeyClass cls = KeyClass::kChar;
  std::uint16_t exit_code = 0;
  // The whole key word that modes T and U report.
  std::uint16_t Word() const { return static_cast<std::uint16_t>(scan + 256 * ch); }
};

// One editing call: the field, the cursor cell, and what the call has seen so far.
class Editor {
 public:
  Editor(const FieldCells& f, char mode, std::uint8_t status_row, std::uint8_t disp_attr,
         std::uint8_t edit_attr, std::uint16_t& position)
      : f_(f),
        mode_(mode),
        status_row_(status_row),
        disp_attr_(disp_attr),
        edit_attr_(edit_attr),
        position_(position) {}

  // Modes R, C, L, E, F, M, T and U: paint, place the cursor, run the key loop.
  std::uint16_t Edit();
  // Mode X: read the screen back and show it formatted.
  std::uint16_t Refresh();
  // The end of an edit: report, read back and repaint.
  void Finish(std::string& value);

 private:
  void Move(std::size_t cell);
  bool MoveNext();
  bool MovePrev();
  void DeleteAt(std::size_t cell);
  void MoveToEnd();
  void Backspace();
  std::optional<std::uint16_t> EditKey(std::uint8_t scan);
  std::optional<std::uint16_t> TypedChar(const Key& key);
  Key ReadKey();
  void ShowInsert();
  void ShowLocks();
  bool StatusShown() const { return status_row_ != 0 && mode_ != 'M'; }

  const FieldCells& f_;
  char mode_;
  std::uint8_t status_row_;
  std::uint8_t disp_attr_;
  std::uint8_t edit_attr_;
  std::uint16_t& position_;
  std::uint8_t remembered_attr_ = 0;
  std::size_t cur_ = 0;
  bool modified_ = false;
  bool typed_ = false;   // a character has been accepted in this call
  bool insert_ = false;  // the insert state as last shown
  std::optional<bool> shown_insert_, shown_num_, shown_caps_;
};

void Editor::Move(std::size_t cell) {
  cur_ = cell;
  f_.PutCursor(cell);
}

bool Editor::MoveNext() {
  const auto next = f_.Next(cur_);
  if (next) Move(*next);
  return next.has_value();
}

bool Editor::MovePrev() {
  const auto prev = f_.Prev(cur_);
  if (prev) Move(*prev);
  return prev.has_value();
}

void Editor::DeleteAt(std::size_t cell) {
  if (!f_.IsInput(cell)) return;
  const std::size_t last = f_.Group(cell).second;
  for (std::size_t i = cell; i < last; ++i) f_.SetChar(i, f_.Char(i + 1));
  f_.SetChar(last, ' ');
}

void Editor::MoveToEnd() {
  const auto last = f_.Last();
  if (!last) return;
  std::size_t cell = *last;
  while (f_.Char(cell) == ' ') {
    const auto prev = f_.Prev(cell);
    if (!prev) break;
    cell = *prev;
  }
  if (f_.Char(cell) != ' ') cell = f_.Next(cell).value_or(cell);
  Move(cell);
}

void Editor::Backspace() {
  const auto prev = f_.Prev(cur_);
  // Across a literal only from a blank cell: a character under the cursor is deleted instead.
  if (prev && (*prev + 1 == cur_ || f_.Char(cur_) == ' ')) Move(*prev);
  DeleteAt(cur_);
}

std::optional<std::uint16_t> Editor::EditKey(std::uint8_t scan) {
  switch (scan) {
    case kScanLeft:
      if (mode_ == 'L') mode_ = 'R';
      if (mode_ == 'M') return kScanLeft;
      if (!MovePrev() && mode_ == 'F') return kScanLeft;
      break;
    case kScanRight:
      if (mode_ == 'L') mode_ = 'R';
      if (mode_ == 'M') return kScanRight;
      if (!MoveNext()) {
        if (mode_ == 'E') return kScanEnter;
        if (mode_ == 'F') return kScanRight;
      }
      break;
    case kScanHome:
      if (const auto first = f_.First()) Move(*first);
      break;
    case kScanEnd:
      if (mode_ == 'L') mode_ = 'R';
      MoveToEnd();
      break;
    case kScanDel:
      modified_ = true;
      DeleteAt(cur_);
      break;
    case kScanBackspace:
      modified_ = true;
      Backspace();
      break;
    case kScanIns:
      ShowInsert();  // the BIOS has toggled the flag already
      break;
    case kScanCtrlEnd:
      modified_ = true;
      for (std::size_t i = cur_; i < f_.size(); ++i) {
        if (f_.IsInput(i)) f_.SetChar(i, ' ');
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> Editor::TypedChar(const Key& key) {
  modified_ = true;
  // The first character of modes C and L goes to the first position, so it must suit that one.
  const bool clears = (mode_ == 'C' || mode_ == 'L') && !typed_;
  const std::size_t target = clears ? f_.First().value_or(cur_) : cur_;
  const auto stored = field::AcceptChar(f_, target, key.ch);
  if (!stored) return std::nullopt;
  if (clears) {
    field::BlankInputs(f_);
    Move(target);
  }
  typed_ = true;
  if (insert_) {
    const std::size_t last = f_.Group(cur_).second;
    for (std::size_t i = last; i > cur_; --i) f_.SetChar(i, f_.Char(i - 1));
  }
  f_.SetChar(cur_, *stored);
  const bool moved = MoveNext();
  if (mode_ == 'T') return key.Word();
  if ((mode_ == 'E' || mode_ == 'F') && !moved) return kScanEnter;
  return std::nullopt;
}

void Editor::ShowInsert() {
  insert_ = (BiosByte(bda::kKbdFlags) & bda::kInsert) != 0;
  if (shown_insert_ == insert_) return;
  shown_insert_ = insert_;
  if (StatusShown()) field::WriteStatusText(71, status_row_, insert_ ? "Insert   " : "Overwrite");
}

void Editor::ShowLocks() {
  if (!StatusShown()) return;
  const std::uint8_t flags = BiosByte(bda::kKbdFlags);
  const bool num = (flags & bda::kNumLock) != 0;
  const bool caps = (flags & bda::kCapsLock) != 0;
  if (shown_num_ != num) {
    shown_num_ = num;
    field::WriteStatusText(50, status_row_, num ? "Num-Lock  " : "          ");
  }
  if (shown_caps_ != caps) {
    shown_caps_ = caps;
    field::WriteStatusText(60, status_row_, caps ? "Caps-Lock " : "          ");
  }
}

Key Editor::ReadKey() {
  for (;;) {
    Registers r;
    for (;;) {
      r = {};
      r.set_ah(0x01);
      Intr(0x16, r);
      if (!r.zero()) break;
      ShowLocks();
    }
    r = {};
    r.set_ah(0x00);
    Intr(0x16, r);
    Key key{r.ah(), r.al()};

    if (FieldKeyHook != nullptr) {
      position_ = f_.InputNumber(cur_);
      FieldKeyScan = key.scan;
      FieldKeyChar = key.ch;
      FieldHookPosition = position_;
      FieldHookExit = false;
      FieldKeyHook();
      if (const auto at = f_.CursorCell()) cur_ = *at;  // the hook may have moved the cursor
      const bool moved = FieldHookPosition != position_;
      position_ = FieldHookPosition;
      key.scan = FieldKeyScan;
      key.ch = FieldKeyChar;
      if (moved) Move(f_.CellOfPosition(position_));
      if (FieldHookExit) {
        key.cls = KeyClass::kExit;
        key.exit_code = key.scan == kScanTab && key.ch == 0 ? kFieldExitShiftTab : key.scan;
      } else if (IsEditScan(key.scan) && (key.ch == 0 || key.scan == kScanBackspace)) {
        key.cls = KeyClass::kEdit;
      }
      return key;
    }

    if (key.scan == 0) continue;  // a character typed with Alt and the keypad
    if (IsExitScan(key.scan)) {
      if (key.scan == kScanTab) {
        if (key.ch == 9 || key.ch == 0) {
          key.cls = KeyClass::kExit;
          key.exit_code = key.ch == 0 ? kFieldExitShiftTab : kScanTab;
        }
      } else if (key.ch == 0 || key.scan == kScanEsc || key.scan == kScanEnter) {
        key.cls = KeyClass::kExit;
        key.exit_code = key.scan;
      }
    } else if (IsEditScan(key.scan) && (key.ch == 0 || key.scan == kScanBackspace)) {
      key.cls = KeyClass::kEdit;
    }
    return key;
  }
}

std::uint16_t Editor::Edit() {
  const auto first = f_.First();
  remembered_attr_ = f_.Attr(first.value_or(0));
  if (edit_attr_ != 0) {
    for (std::size_t i = 0; i < f_.size(); ++i) {
      if (mode_ == 'M' || f_.IsInput(i)) f_.SetAttr(i, edit_attr_);
    }
  }
  Move(f_.CellOfPosition(position_));
  for (;;) {
    ShowInsert();
    ShowLocks();
    if (const auto at = f_.CursorCell()) {
      cur_ = *at;
    } else {
      f_.PutCursor(cur_);  // moved off the field by someone else: back to our place
    }
    const Key key = ReadKey();
    std::optional<std::uint16_t> end;
    switch (key.cls) {
      case KeyClass::kChar:
        if (mode_ == 'M') continue;
        end = TypedChar(key);
        break;
      case KeyClass::kEdit:
        end = EditKey(key.scan);
        break;
      case KeyClass::kExit:
        end = key.exit_code;
        break;
    }
    if (mode_ == 'U') return key.Word();
    if (end) return *end;
  }
}

std::uint16_t Editor::Refresh() {
  remembered_attr_ = f_.Attr(f_.First().value_or(0));
  Move(f_.CellOfPosition(position_));
  modified_ = true;
  return 0;
}

void Editor::Finish(std::string& value) {
  position_ = f_.InputNumber(cur_);
  if (mode_ == 'T' || mode_ == 'U') return;
  if (modified_) value = field::ReadBack(f_);
  const std::uint8_t attr = disp_attr_ != 0 ? disp_attr_ : remembered_attr_;
  if (attr != 0) {
    for (std::size_t i = 0; i < f_.size(); ++i) f_.SetAttr(i, attr);
  }
  if (f_.numeric()) {
    field::LayOutNumber(f_, std::string_view(value).substr(0, kMaxValue));
    if (modified_) value = field::ReadBack(f_);
  }
}

std::uint8_t Attribute(std::int16_t fg, std::int16_t bg) {
  return static_cast<std::uint8_t>(bg * 16 + (fg & 15));
}

}  // namespace

void MapField(char mode, char value_type, std::int16_t x, std::int16_t y, std::int16_t status_row,
              std::int16_t disp_fg, std::int16_t disp_bg, std::int16_t edit_fg,
              std::int16_t edit_bg, std::uint16_t& exit_key, std::uint16_t& position,
              std::string& value, std::string_view mask) {
  mode = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
  value_type = static_cast<char>(std::toupper(static_cast<unsigned char>(value_type)));
  if (std::string_view("WVRCLEFMTUX").find(mode) == std::string_view::npos) {
    exit_key = kFieldExitUnknownMode;
    return;
  }
  const FieldCells f(x, y, mask, value_type, mode != 'V');
  const bool shows = mode == 'W' || mode == 'V';
  exit_key = 0;
  if (f.size() == 0) {
    if (!shows) position = 0;
    return;
  }
  const std::uint8_t disp_attr = Attribute(disp_fg, disp_bg);
  if (shows) {
    if (disp_attr != 0) {
      for (std::size_t i = 0; i < f.size(); ++i) f.SetAttr(i, disp_attr);
    }
    field::ShowValue(f, std::string_view(value).substr(0, kMaxValue));
    return;
  }
  Editor editor(f, mode, static_cast<std::uint8_t>(status_row), disp_attr,
                Attribute(edit_fg, edit_bg), position);
  exit_key = mode == 'X' ? editor.Refresh() : editor.Edit();
  editor.Finish(value);
}

}  // namespace qx
