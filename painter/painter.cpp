// The painter's loop: every key edits the canvas or runs a command, then the whole screen is
// drawn again from the canvas (the backdrop, the window at its rectangle, the status line).
#include "painter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/colormap/edit_color_map.h>
#include <quorvantix/fields/field_editor.h>
#include <quorvantix/fields/typed_entry.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/screen_globals.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_image.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_source.h>

#include "colour_window.h"
#include "frame_choice.h"

namespace paint {

namespace {

// The row length used both for offsets into video memory and for the width of the status line.
constexpr int kCols = 80;
// Indexed by a four-bit colour. Status looks up the foreground with all four bits but the
// background with three, because the top bit of an attribute is reported as blink.
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

constexpr std::uint8_t kCtrlC = 0x03;

// What the painter shows besides the window: patterns on backgrounds that are not black, so
// that a shadow (the character kept, in 08h) and a transparent cell always show.
constexpr std::array<Backdrop, 3> kBackdrops = {{{0xB1, 0x19}, {0xFA, 0x37}, {0xB0, 0x4E}}};

// The header form's values as typed, trimmed, and which of them the format does not allow
// (number, name, class, collection).
struct HeaderValues {
  double number;
  std::string name, collection;
  char class_letter;

  std::array<bool, 4> Faults() const {
    return {number < 1 || number > 32767 || number != static_cast<int>(number),
            name.empty() ||
                !std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; }),
            class_letter != 'W' && class_letter != 'F',
            collection != "demo" && collection != "colormap"};
  }
};

HeaderValues TrimmedHeader(double number, std::string name, const std::string& class_letter,
                           std::string collection) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!collection.empty() && collection.back() == ' ') collection.pop_back();
  const char cls =
      class_letter.empty()
          ? ' '
          : static_cast<char>(std::toupper(static_cast<unsigned char>(class_letter[0])));
  return {number, std::move(name), std::move(collection), cls};
}

// A marked cell: its foreground and background swapped (bright and blink kept), or, where that
// changes nothing, both inverted.
std::uint8_t Reversed(std::uint8_t attr) {
  const auto swapped =
      static_cast<std::uint8_t>((attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
  return swapped != attr ? swapped : static_cast<std::uint8_t>(attr ^ 0x77);
}

// `name` cut to `width` cells, its start and its end kept around "...".
std::string Shortened(const std::string& name, std::size_t width) {
  if (name.size() <= width) return name;
  constexpr std::size_t kEnd = 8;
  const std::size_t start = width > kEnd + 3 ? width - kEnd - 3 : 0;
  return name.substr(0, start) + "..." +
         name.substr(name.size() - std::min(kEnd, width - start - 3));
}

}  // namespace

// Writes straight into video memory, two bytes a cell, character first. Column and row count from
// 1 and must lie on the screen, as nothing is checked here: column 3 of row 2 is (1 * 80 + 2) * 2
// = byte 164.
void Painter::Cell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
  std::uint8_t* video = qx::Mem().Host(qx::VideoBase);
  const auto at =
      (static_cast<std::size_t>(row - 1) * kCols + static_cast<std::size_t>(col - 1)) * 2;
  video[at] = ch;
  video[at + 1] = attr;
}

// Covers every cell of the screen, which is also how the boxes and menus of the last command
// disappear when Draw runs.
void Painter::FillBackdrop() {
  const Backdrop b = kBackdrops[backdrop_];
  for (int r = 1; r <= qx::ScreenRows; ++r) {
    for (int c = 1; c <= kCols; ++c) Cell(c, r, b.ch, b.attr);
  }
}

// The status line stands at the bottom, or at the top when the window reaches the bottom;
// over a window that fills both, on the one the cursor is not on.
int Painter::StatusRow() const {
  const int rows = qx::ScreenRows;
  const qx::WindowSource& w = canvas_.Source();
  // With 25 rows, a window on rows 5 to 20 leaves the line at 25, and one on rows 10 to 25 sends
  // it to 1. A window on rows 1 to 25 has it at 25 until the cursor reaches that row, then at 1.
  if (w.y2 < rows) return rows;
  if (w.y1 > 1) return 1;
  return w.y1 + canvas_.Row() == rows ? 1 : rows;
}

void Painter::Draw() {
  FillBackdrop();
  const qx::WindowSource& w = canvas_.Source();
  // The marked block, from the mark to the cursor, in reversed colours while it is marked.
  const int c1 = std::min(mark_col_, canvas_.Col()), c2 = std::max(mark_col_, canvas_.Col());
  const int r1 = std::min(mark_row_, canvas_.Row()), r2 = std::max(mark_row_, canvas_.Row());
  for (int r = 0; r < canvas_.Height(); ++r) {
    for (int c = 0; c < canvas_.Width(); ++c) {
      const paint::Cell cell = canvas_.At(c, r);
      const bool marked = marking_ && c >= c1 && c <= c2 && r >= r1 && r <= r2;
      Cell(w.x1 + c, w.y1 + r, cell.ch, marked ? Reversed(cell.attr) : cell.attr);
    }
  }
  Status(StatusRow(), attr_);
  qx::MoveCursorF(static_cast<std::int16_t>(w.x1 + canvas_.Col()),
                  static_cast<std::int16_t>(w.y1 + canvas_.Row()));
  if (insert_) {
    qx::SetCursor(0, 7);
  } else {
    qx::SetCursor(6, 7);
  }
}

// The file's name as the screen shows it: its UTF-8 in code page 437, "?" for what that has
// no glyph for.
std::string Painter::FileLabel() const {
  if (file_.empty()) return "untitled";
  const std::string name = file_.filename().string();
  std::string label;
  for (std::size_t pos = 0; pos < name.size();) {
    const std::optional<char32_t> glyph = qx::NextUtf8(name, pos);
    const std::optional<std::uint8_t> code = glyph ? qx::UnicodeToCp437(*glyph) : std::nullopt;
    label += static_cast<char>(code && *code >= 0x20 ? *code : '?');
  }
  return label;
}

std::string Painter::ColourText(std::uint8_t attr, bool named) const {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", attr);
  if (!named) return std::string(" ") + hex;
  return std::string(" ") + hex + " " + std::string(kColourNames[attr & 0x0F]) + " on " +
         std::string(kColourNames[(attr >> 4) & 0x07]) + ((attr & 0x80) != 0 ? " blink" : "");
}

std::string Painter::ModesText() const {
  const qx::WindowSource& w = canvas_.Source();
  std::string s = "  " + std::to_string(w.Width()) + "x" + std::to_string(w.Height());
  s += lines_ == Line::kSingle ? "  lines 1" : lines_ == Line::kDouble ? "  lines 2" : "";
  s += insert_ ? "  ins" : "  ovr";
  if (marking_) s += "  block";
  return s;
}

// Every state fits the 80 columns: the name gives way first (down to 16 cells, its start and
// end kept), then the note is cut; the keys are shown where there is room for them.
void Painter::Status(int row, std::uint8_t attr) {
  constexpr std::size_t kNameAtLeast = 12;
  constexpr std::string_view kKeys = "F1 help  F10 menu ";
  const std::string name = FileLabel();
  const std::string head_end = std::string(canvas_.Modified() ? "*" : "") + " " +
                               std::to_string(canvas_.Col() + 1) + "," +
                               std::to_string(canvas_.Row() + 1) + " ";
  const std::string note = note_.empty() ? "" : "  " + note_;
  constexpr std::string_view kSample = " Aa ";
  // The colour's names give way to its number alone when a note needs the room.
  std::string rest = ColourText(attr, true) + ModesText();
  if (1 + std::min(name.size(), kNameAtLeast) + head_end.size() + kSample.size() + rest.size() +
          note.size() >
      kCols)
    rest = ColourText(attr, false) + ModesText();
  // Then the name gives way, to keep the keys in sight, and then the keys go.
  const std::size_t fixed = 1 + head_end.size() + kSample.size() + rest.size() + note.size();
  const std::size_t room = kCols > fixed ? kCols - fixed : 0;
  const std::size_t with_keys = room > kKeys.size() + 2 ? room - kKeys.size() - 2 : 0;
  const std::size_t name_width = with_keys >= std::min(name.size(), kNameAtLeast)
                                     ? std::min(name.size(), with_keys)
                                     : std::max(std::min(name.size(), kNameAtLeast), room);
  std::string s = " " + Shortened(name, name_width) + head_end;
  const std::size_t sample = s.size();
  s += std::string(kSample) + rest + note;
  if (s.size() + 2 + kKeys.size() <= kCols) {
    s.resize(kCols - kKeys.size(), ' ');
    s += kKeys;
  }
  s.resize(kCols, ' ');
  for (int c = 0; c < kCols; ++c) {
    const auto i = static_cast<std::size_t>(c);
    const bool in_sample = i >= sample && i < sample + kSample.size();
    Cell(c + 1, row, static_cast<std::uint8_t>(s[i]), in_sample ? attr : 0x70);
  }
}

// Only stores the text; it is seen at the next Draw. Key clears it at its start, so a message
// normally stays until the next key.
void Painter::Message(std::string_view text) {
  note_ = std::string(text);
}

void Painter::Box(int x1, int y1, int x2, int y2, std::string_view title) {
  // WindowFrame is given no colours, so they have to be set before the call.
  qx::SetColorsN(15, 1);
  qx::WindowFrame(2, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                  static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), title);
}

// Two columns of keys, from the table of bindings, and a line to say how it ends.
void Painter::Help() {
  constexpr std::size_t kKeysWidth = 11;
  std::vector<std::string> lines;
  for (const auto& [keys, help] : EditingKeys()) lines.push_back(HelpLine(keys, help, kKeysWidth));
  for (const Binding& b : Bindings()) lines.push_back(HelpLine(b.keys, b.help, kKeysWidth));
  const int rows = static_cast<int>(lines.size() + 1) / 2;
  const int y1 = std::max(1, (qx::ScreenRows - rows - 4) / 2 + 1);
  Box(1, y1, 80, y1 + rows + 3, " Keys ");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int col = i < static_cast<std::size_t>(rows) ? 3 : 42;
    const int row = y1 + 1 + static_cast<int>(i) % rows;
    qx::MoveCursorF(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
    qx::FastWrite(lines[i].substr(0, 37), 15, 1, qx::kCursorStays);
  }
  qx::MoveCursorF(34, static_cast<std::int16_t>(y1 + rows + 2));
  qx::FastWrite("Press any key.", 14, 1, qx::kCursorStays);
  qx::CursorOff();
  std::uint8_t scan = 0, ch = 0;
  qx::ReadKb(scan, ch);
  qx::CursorOn();
}

// The colour-map editor's colour menu where the editor shows it; the status line shows the
// colour the cursor stands on.
void Painter::ColourWindow() {
  constexpr int kMenuX = 52, kMenuY = 2;
  // The row is worked out once, before the menu opens. The window and its cursor do not change
  // meanwhile, so the line stays in one place.
  const int row = StatusRow();
  const auto taken =
      ChooseColour(attr_, kMenuX, kMenuY, [&](std::uint8_t shown) { Status(row, shown); });
  // Colours passed over on the way are only shown; attr_ changes when one is taken and stays as it
  // was after Esc.
  if (taken) attr_ = *taken;
}

// All 256 characters, 32 a row; Enter writes the chosen one at the cursor and makes it the
// current character (what a block is filled with).
void Painter::Picker() {
  const int x1 = 23, y1 = std::max(1, qx::ScreenRows / 2 - 6);
  int& code = picker_code_;
  for (;;) {
    Box(x1, y1, x1 + 33, y1 + 11, " Characters ");
    for (int i = 0; i < 256; ++i) {
      Cell(x1 + 1 + i % 32, y1 + 1 + i / 32, static_cast<std::uint8_t>(i), i == code ? 0x4F : 0x1F);
    }
    char text[40];
    std::snprintf(text, sizeof text, "code %3d  %02Xh   Enter  Esc", code, code);
    qx::MoveCursorF(static_cast<std::int16_t>(x1 + 2), static_cast<std::int16_t>(y1 + 10));
    qx::FastWrite(text, 15, 1, qx::kCursorStays);
    qx::MoveCursorF(static_cast<std::int16_t>(x1 + 1 + code % 32),
                    static_cast<std::int16_t>(y1 + 1 + code / 32));
    std::uint8_t sc = 0, ch = 0;
    qx::ReadKb(sc, ch);
    if (sc == qx::kScanLeft) code = (code + 255) % 256;
    if (sc == qx::kScanRight) code = (code + 1) % 256;
    if (sc == qx::kScanUp) code = (code + 224) % 256;
    if (sc == qx::kScanDown) code = (code + 32) % 256;
    if (sc == qx::kScanEsc) return;
    if (sc == qx::kScanEnter) {
      char_ = static_cast<std::uint8_t>(code);  // the current character from now on
      canvas_.Type(char_, attr_, insert_);
      return;
    }
  }
}

// The arrows move the window's rectangle, Shift and the arrows size it; Enter takes it as one
// change, Esc puts it back as it was.
void Painter::RectMode() {
  const Canvas before = canvas_;
  for (;;) {
    const qx::WindowSource& w = canvas_.Source();
    Message(std::to_string(w.x1) + "," + std::to_string(w.y1) + "-" + std::to_string(w.x2) + "," +
            std::to_string(w.y2) + " arrows move, Shift size, Enter/Esc");
    Draw();
    std::uint8_t sc = 0, ch = 0;
    qx::ReadKb(sc, ch);
    const bool shift = (qx::BiosByte(0x17) & 0x03) != 0;
    const int dx = sc == qx::kScanLeft ? -1 : sc == qx::kScanRight ? 1 : 0;
    const int dy = sc == qx::kScanUp ? -1 : sc == qx::kScanDown ? 1 : 0;
    if (sc == qx::kScanEsc) {
      canvas_ = before;
      Message("window left as it was");
      return;
    }
    if (sc == qx::kScanEnter) break;
    if (shift) {
      canvas_.ResizeRect(dx, dy, attr_);
    } else {
      canvas_.MoveRect(dx, dy);
    }
  }
  Message("");
  if (canvas_.Revision() == before.Revision()) return;
  const Canvas moved = canvas_;
  canvas_ = before;
  canvas_.Replace(moved.Source(), moved.Col(), moved.Row());
}

// A plain image of the window, as ShowWindow and the colour-map editor take it.
std::vector<std::uint8_t> Painter::Image() const {
  // The result is a header followed by the cells, copied from the source, so whatever is done to
  // it leaves the canvas alone. Callers keep the vector in a variable because AsImage works on its
  // memory.
  const qx::WindowSource& w = canvas_.Source();
  std::vector<std::uint8_t> image(qx::kImageHeaderSize + w.cells.size());
  std::copy(w.cells.begin(), w.cells.end(),
            image.begin() + static_cast<std::ptrdiff_t>(qx::kImageHeaderSize));
  qx::ImageHeader h;
  // The size has to fit 16 bits. A window that fills the 80 x 25 screen needs 80 * 25 * 2 = 4000
  // bytes, well within that.
  h.cell_bytes = static_cast<std::uint16_t>(w.cells.size());
  h.class_letter = w.class_letter;
  h.kind_letter = qx::kKindPlain;
  h.x1 = static_cast<std::uint8_t>(w.x1);
  h.y1 = static_cast<std::uint8_t>(w.y1);
  h.x2 = static_cast<std::uint8_t>(w.x2);
  h.y2 = static_cast<std::uint8_t>(w.y2);
  qx::WriteImageHeader(qx::AsImage(image.data()), h);
  return image;
}

// The whole window recoloured through the colour-map editor; taken when it ends with F10.
void Painter::ColourMapEditor() {
  // The editor works on a copy, and only its colour map comes back. The canvas therefore changes
  // in a single Recolour, or not at all when the editor is left without submitting.
  std::vector<std::uint8_t> image = Image();
  qx::ColorMapTable map{};
  bool submitted = false;
  qx::EditColorMap(qx::AsImage(image.data()), map, submitted);
  if (submitted) canvas_.Recolour(map);
}

// The window shown with each of the seven effects on the backdrop, with a line that names
// the effect: a key goes on to the next, B shows the same effect again on the next backdrop,
// Esc ends.
void Painter::Preview() {
  constexpr std::array<std::string_view, 7> kEffects = {
      "explode",           "curtain open", "curtain close",       "vertical blinds",
      "horizontal blinds", "fade",         "fade (the same as 6)"};
  const qx::WindowSource& w = canvas_.Source();
  const int rows = qx::ScreenRows;
  // The line goes where the window leaves a row free, the bottom one first.
  const int line_row = w.y2 < rows ? rows : w.y1 > 1 ? 1 : 0;
  const std::uint16_t delay = qx::EffectDelay;
  qx::EffectDelay = 1;
  qx::CursorOff();
  std::vector<std::uint8_t> image = Image();
  for (std::uint8_t effect = 1; effect <= kEffects.size();) {
    FillBackdrop();
    if (line_row != 0) {
      char line[kCols + 1];
      std::snprintf(line, sizeof line, " Effect %d of 7: %-18s  any key next  B backdrop  Esc end",
                    effect, std::string(kEffects[effect - 1U]).c_str());
      std::string text = line;
      text.resize(kCols, ' ');
      // Cell by cell: the console's writing would scroll the screen at its last cell.
      for (int c = 0; c < kCols; ++c) {
        Cell(c + 1, line_row, static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]), 0x70);
      }
    }
    qx::ShowWindow(effect, qx::AsImage(image.data()));
    std::uint8_t sc = 0, ch = 0;
    qx::ReadKb(sc, ch);
    if (sc == qx::kScanEsc) break;
    if (ch == 'b' || ch == 'B' || CommandFor(sc, ch) == Command::kBackdrop) {
      backdrop_ = (backdrop_ + 1) % kBackdrops.size();
      continue;
    }
    ++effect;
  }
  qx::EffectDelay = delay;
  qx::CursorOn();
}

// The header in a form of fields: number, entry name, class and collection; Tab, Up and Down go
// from field to field, Esc leaves it as it was. Enter takes the header when every value is one
// the format allows; otherwise the form stays with every value as typed, the bad fields'
// labels marked and the first one's rule said, the cursor in it.
void Painter::HeaderForm() {
  const qx::WindowSource& w = canvas_.Source();
  double number = w.number;
  std::string name = w.entry_name;
  std::string class_letter(1, w.class_letter);
  std::string collection = w.collection == qx::WindowCollection::kDemo ? "demo    " : "colormap";
  const int x1 = 20, y1 = std::max(1, qx::ScreenRows / 2 - 4);
  Box(x1, y1, x1 + 40, y1 + 8, " Header ");
  constexpr std::array<std::string_view, 4> kLabels = {
      "Number:", "Name:", "Class (W/F):", "Collection:"};
  constexpr std::array<std::string_view, 4> kRules = {
      "Number: 1 to 32767", "Name: 1-12 letters, no blanks", "Class: W or F",
      "Collection: demo or colormap"};
  auto write = [&](int row, std::string_view text, std::int16_t fg, std::int16_t bg) {
    qx::MoveCursorF(static_cast<std::int16_t>(x1 + 2), static_cast<std::int16_t>(y1 + row));
    qx::FastWrite(text, fg, bg, qx::kCursorStays);
  };
  std::array<bool, 4> bad{};
  auto labels = [&] {
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
      write(2 + static_cast<int>(i), kLabels[i], bad[i] ? 14 : 15, bad[i] ? 4 : 1);
    }
  };
  labels();
  write(7, "Tab moves, Enter takes, Esc leaves", 7, 1);
  const auto fx = static_cast<std::int16_t>(x1 + 16);
  auto row = [&](int i) { return static_cast<std::int16_t>(y1 + 2 + i); };
  constexpr std::uint16_t kExitEsc = 1, kExitEnter = 28, kExitTab = 15, kExitUp = 72,
                          kExitDown = 80;
  char mode = 'W';
  int field = 0;
  std::uint16_t exit_key = 0;
  for (;;) {
    std::uint16_t position = 1;
    switch (field) {
      case 0:
        qx::MapReal(mode, fx, row(0), 0, 14, 1, 15, 4, exit_key, position, number, "#####");
        break;
      case 1:
        qx::MapString(mode, fx, row(1), 0, 14, 1, 15, 4, exit_key, position, name, "############");
        break;
      case 2:
        qx::MapString(mode, fx, row(2), 0, 14, 1, 15, 4, exit_key, position, class_letter, "#");
        break;
      default:
        qx::MapString(mode, fx, row(3), 0, 14, 1, 15, 4, exit_key, position, collection,
                      "########");
        break;
    }
    if (mode == 'W') {
      if (++field == 4) mode = 'C', field = 0;
      continue;
    }
    if (exit_key == kExitEsc) return;
    if (exit_key == kExitDown || exit_key == kExitTab) field = (field + 1) % 4;
    if (exit_key == kExitUp || exit_key == qx::kFieldExitShiftTab) field = (field + 3) % 4;
    if (exit_key != kExitEnter) continue;
    const HeaderValues v = TrimmedHeader(number, name, class_letter, collection);
    bad = v.Faults();
    const auto first_bad = std::find(bad.begin(), bad.end(), true);
    if (first_bad == bad.end()) {
      canvas_.SetHeader(
          v.collection == "demo" ? qx::WindowCollection::kDemo : qx::WindowCollection::kColorMap,
          static_cast<int>(v.number), v.name, v.class_letter);
      return;
    }
    field = static_cast<int>(first_bad - bad.begin());
    labels();
    std::string rule(kRules[static_cast<std::size_t>(field)]);
    rule.resize(37, ' ');
    write(6, rule, 14, 4);
  }
}

// The block from the mark to the cursor framed in a style chosen from the samples; the choice
// starts on the style of the lines drawn, or else on the last one taken. Esc there keeps the
// mark.
void Painter::FrameMarkedBlock() {
  // These are indexes into FrameTable, the same numbers ChooseFrameType shows under its samples.
  constexpr std::uint8_t kSingleType = 1, kDoubleType = 3;
  const std::uint8_t start = lines_ == Line::kSingle   ? kSingleType
                             : lines_ == Line::kDouble ? kDoubleType
                                                       : frame_type_;
  const std::optional<std::uint8_t> type = ChooseFrameType(start);
  // Has to come before the mark is dropped, so the block is still marked after Esc.
  if (!type) return;
  marking_ = false;
  // Kept as the start for the next choice made while no line style is on.
  frame_type_ = *type;
  canvas_.FrameBlock(mark_col_, mark_row_, canvas_.Col(), canvas_.Row(), qx::FrameTable[*type],
                     attr_);
}

// On the block from the mark to the cursor; with no mark, on the cursor's cell.
void Painter::BlockCommand(Command c) {
  const int c1 = marking_ ? mark_col_ : canvas_.Col(), r1 = marking_ ? mark_row_ : canvas_.Row();
  const int c2 = canvas_.Col(), r2 = canvas_.Row();
  marking_ = false;
  if (c == Command::kFill) canvas_.FillBlock(c1, r1, c2, r2, char_, attr_);
  if (c == Command::kRecolourBlock) canvas_.FillBlock(c1, r1, c2, r2, std::nullopt, attr_);
  if (c == Command::kClearBlock) canvas_.FillBlock(c1, r1, c2, r2, ' ', attr_);
  if (c == Command::kCopyBlock || c == Command::kCutBlock) {
    clipboard_ = canvas_.CopyBlock(c1, r1, c2, r2);
  }
  if (c == Command::kCutBlock) canvas_.FillBlock(c1, r1, c2, r2, ' ', attr_);
}

void Painter::Execute(Command c) {
  switch (c) {
    case Command::kNone:
      break;
    case Command::kSave:
      Save();
      break;
    case Command::kSaveAs:
      SaveAs();
      break;
    case Command::kQuit:
      ConfirmQuit();
      break;
    case Command::kMenu:
      Execute(MenuBar());
      break;
    case Command::kUndo:
      Message(canvas_.Undo() ? "undone" : "nothing to undo");
      break;
    case Command::kRedo:
      Message(canvas_.Redo() ? "redone" : "nothing to redo");
      break;
    case Command::kInsert:
      insert_ = !insert_;
      break;
    case Command::kRect:
      RectMode();
      break;
    case Command::kLines:
      lines_ = lines_ == Line::kNone     ? Line::kSingle
               : lines_ == Line::kSingle ? Line::kDouble
                                         : Line::kNone;
      break;
    case Command::kBlock:
      if (!marking_) {
        marking_ = true;
        mark_col_ = canvas_.Col(), mark_row_ = canvas_.Row();
      } else {
        FrameMarkedBlock();
      }
      break;
    case Command::kTransparent:
      canvas_.Put(qx::kTransparentChar, qx::kMarkerAttr);
      break;
    case Command::kShadow:
      canvas_.Put(qx::kShadowChar, qx::kMarkerAttr);
      break;
    case Command::kPicker:
      Picker();
      break;
    case Command::kColours:
      ColourWindow();
      break;
    case Command::kNextFg:
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | ((attr_ + 1) & 0x0F));
      break;
    case Command::kNextBg:
      attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((attr_ + 0x10) & 0x70));
      break;
    case Command::kBlink:
      attr_ ^= 0x80;
      break;
    case Command::kBackdrop:
      backdrop_ = (backdrop_ + 1) % kBackdrops.size();
      break;
    case Command::kPreview:
      Preview();
      break;
    case Command::kHelp:
      Help();
      break;
    case Command::kHeader:
      HeaderForm();
      break;
    case Command::kColourMap:
      ColourMapEditor();
      break;
    case Command::kFill:
    case Command::kRecolourBlock:
    case Command::kClearBlock:
    case Command::kCopyBlock:
    case Command::kCutBlock:
      BlockCommand(c);
      break;
    case Command::kPaste:
      canvas_.Paste(clipboard_);
      break;
  }
}

void Painter::Key(std::uint8_t sc, std::uint8_t ch) {
  note_.clear();
  constexpr std::array<std::uint8_t, 4> kArrows = {qx::kScanUp, qx::kScanDown, qx::kScanLeft,
                                                   qx::kScanRight};
  constexpr std::array<Arm, 4> kArms = {Arm::kUp, Arm::kDown, Arm::kLeft, Arm::kRight};
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    if (ch != 0 || sc != kArrows[i]) continue;
    if (lines_ != Line::kNone && !marking_) {
      canvas_.DrawLine(kArms[i], lines_, attr_);
    } else {
      canvas_.Move(kArms[i] == Arm::kLeft    ? -1
                   : kArms[i] == Arm::kRight ? 1
                                             : 0,
                   kArms[i] == Arm::kUp     ? -1
                   : kArms[i] == Arm::kDown ? 1
                                            : 0);
    }
    return;
  }
  if (const std::optional<Command> c = CommandFor(sc, ch)) return Execute(*c);
  if (ch == 0) {
    if (sc == qx::kScanDel) return canvas_.Erase(attr_, insert_);
    if (sc == qx::kScanHome) return canvas_.MoveTo(0, canvas_.Row());
    if (sc == qx::kScanEnd) return canvas_.MoveTo(canvas_.Width() - 1, canvas_.Row());
    // Alt and the keypad give a character with no scan code; it is typed below.
    if (sc != 0) return;
  }
  // Esc cancels what is going on; it never quits, so that a second Esc is harmless.
  if (sc == qx::kScanEsc && ch == 0x1B) {
    if (marking_) {
      marking_ = false;
      return Message("mark cancelled");
    }
    return Message("Esc cancels; AltX quits");
  }
  if (sc == qx::kScanC && ch == kCtrlC) return Message("AltX quits (F2 saves first)");
  if (sc == qx::kScanEnter && ch == 0x0D) return canvas_.MoveTo(0, canvas_.Row() + 1);
  if (sc == qx::kScanBackspace && ch == 0x08) {
    if (canvas_.Col() == 0) return;
    canvas_.Move(-1, 0);
    return canvas_.Erase(attr_, insert_);
  }
  if (sc != 0 && ch < 0x20) return;  // other control keys
  char_ = ch;
  canvas_.Type(ch, attr_, insert_);
}

void Painter::Run() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOn();
  qx::MouseReset();  // where there is none, only keys come
  RecoveryKeeper keeper(RecoveryPath(file_),
                        file_.empty() ? "the untitled window" : file_.string());
  keeper_ = &keeper;
  OfferRecovery();
  try {
    while (!quit_) {
      KeepRecovery();
      Draw();
      const qx::KbOrMouse in = qx::ReadKbOrMouse();
      if (in.is_mouse) {
        Mouse(in.mouse);
      } else {
        Key(in.scan, in.ch);
      }
    }
  } catch (...) {
    // An ending from outside (a lost terminal, a closed window): the keeper writes the copy
    // of what is unsaved as it goes, the last change included.
    KeepRecovery();
    if (canvas_.Modified() && !save_error_.empty())
      std::fprintf(stderr, "quorvantix-paint: %s\n", save_error_.c_str());
    keeper_ = nullptr;
    throw;
  }
  keeper_ = nullptr;
  qx::SetColorsN(7, 0);
  qx::ClearScnHome();
}

void RunPainter(Canvas& canvas, const std::filesystem::path& file) {
  // The painter exists only for this call: its clipboard, mark and current colour end with it,
  // while the edits are in the canvas.
  Painter(canvas, file).Run();
}

}  // namespace paint
