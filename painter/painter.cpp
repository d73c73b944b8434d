// The painter's loop: every key edits the canvas or runs a command, then the whole screen is
// drawn again from the canvas (the backdrop, the window at its rectangle, the status line).
#include "painter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/colormap/edit_color_map.h>
#include <quorvantix/fields/field_editor.h>
#include <quorvantix/fields/typed_entry.h>
#include <quorvantix/menus/menu_engine.h>
#include <quorvantix/menus/windowed_menu.h>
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

// Scan codes of the keys the painter reads (the BIOS's).
namespace scan {
// Alt with a letter gives the letter's scan code and no character.
constexpr std::uint8_t kAltF = 0x21, kAltR = 0x13, kAltE = 0x12, kAltK = 0x25, kAltD = 0x20,
                       kAltV = 0x2F, kAltM = 0x32, kAltH = 0x23, kAltB = 0x30, kAltC = 0x2E,
                       kAltP = 0x19, kAltW = 0x11, kAltX = 0x2D;
}  // namespace scan
// Ctrl with a letter gives its control code.
constexpr std::uint8_t kCtrlS = 0x13, kCtrlY = 0x19, kCtrlZ = 0x1A;

// MenuBar pads or cuts `text` to kItemSize characters, so a longer text would lose its end, where
// the key stands.
struct MenuItem {
  std::string_view text;  // the command and its key
  Command command;
};
// The order of `items` matters: the choice that comes back from the menu, counted from 1, is used
// as the index into it.
struct Heading {
  std::string_view name;
  std::vector<MenuItem> items;
};
constexpr std::uint16_t kItemSize = 24;

const std::vector<Heading>& Headings() {
  // Built once and kept for the whole run, so the references MenuBar takes into it stay valid. The
  // order here is the order on the bar.
  static const std::vector<Heading> headings = {
      {"File",
       {{"Save              F2", Command::kSave}, {"Quit          Esc AltX", Command::kQuit}}},
      {"Edit",
       {{"Undo           CtrlZ", Command::kUndo},
        {"Redo           CtrlY", Command::kRedo},
        {"Insert/overwrite  Ins", Command::kInsert},
        {"Move/size window AltW", Command::kRect},
        {"Header           AltH", Command::kHeader}}},
      {"Draw",
       {{"Lines: none/1/2    F3", Command::kLines},
        {"Mark, frame block  F7", Command::kBlock},
        {"Fill block       AltF", Command::kFill},
        {"Recolour block   AltR", Command::kRecolourBlock},
        {"Clear block      AltE", Command::kClearBlock},
        {"Copy block       AltK", Command::kCopyBlock},
        {"Cut block        AltD", Command::kCutBlock},
        {"Paste            AltV", Command::kPaste},
        {"Transparent cell   F5", Command::kTransparent},
        {"Shadow cell        F6", Command::kShadow},
        {"Character picker AltC", Command::kPicker}}},
      {"Colour",
       {{"Colour window      F4", Command::kColours},
        {"Next foreground    F8", Command::kNextFg},
        {"Next background    F9", Command::kNextBg},
        {"Blink on/off     CtrlK", Command::kBlink},
        {"Colour-map editor AltM", Command::kColourMap},
        {"Backdrop         AltB", Command::kBackdrop}}},
      {"Help",
       {{"Keys               F1", Command::kHelp}, {"Preview effects  AltP", Command::kPreview}}},
  };
  return headings;
}

// Help puts the first half in the left column and the rest in the right one. The columns start at
// 3 and 42, so a line in the first half has 39 characters before it runs into its neighbour.
constexpr std::array<std::string_view, 24> kHelp = {
    "Arrows    move (with lines on: draw)",
    "Text      in the current colour",
    "Alt+keypad  a character by its code",
    "Ins       insert or overwrite",
    "Del Bksp  clear a cell",
    "Home End  start, end of the row",
    "F2 CtrlS  save",
    "F3        lines: none, single, double",
    "F4        the colour window",
    "F5 F6     transparent, shadow cell",
    "F7        mark; again: pick a frame",
    "AltF AltR AltE  fill, recolour, clear",
    "AltK AltD AltV  copy, cut, paste",
    "F8 F9     next foreground, background",
    "CtrlK     blink (bright background)",
    "CtrlZ CtrlY  undo, redo",
    "AltC      the character picker",
    "AltW      move window (Shift: size)",
    "AltH      the header form",
    "AltM      the colour-map editor",
    "AltB      the next backdrop",
    "AltP      preview with the 7 effects",
    "F10       the menu bar",
    "Esc AltX  quit (asks to save)",
};

// What the painter shows besides the window.
constexpr std::array<Backdrop, 3> kBackdrops = {{{0xB1, 0x08}, {0x20, 0x07}, {0xB0, 0x13}}};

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

// Paints from the back to the front: backdrop, window, status line, and the cursor last. The order
// matters because the status line may have to cover a row of the window.
void Painter::Draw() {
  FillBackdrop();
  const qx::WindowSource& w = canvas_.Source();
  for (int r = 0; r < canvas_.Height(); ++r) {
    for (int c = 0; c < canvas_.Width(); ++c) {
      // The type needs its namespace here, since inside the class the plain name means the method
      // Cell.
      const paint::Cell cell = canvas_.At(c, r);
      // Window cells count from 0 and the rectangle's corner from 1, so adding the two gives
      // screen positions from 1. Cells go out as stored, so transparent and shadow cells appear as
      // their marker characters and can be edited.
      Cell(w.x1 + c, w.y1 + r, cell.ch, cell.attr);
    }
  }
  Status(StatusRow(), attr_);
  qx::MoveCursorF(static_cast<std::int16_t>(w.x1 + canvas_.Col()),
                  static_cast<std::int16_t>(w.y1 + canvas_.Row()));
  // The cursor's shape shows the mode: tall while inserting, a low line while overwriting.
  if (insert_) {
    qx::SetCursor(0, 7);
  } else {
    qx::SetCursor(6, 7);
  }
}

// Takes the attribute as a parameter instead of reading attr_, so ColourWindow can show a colour
// being tried without making it the current one.
void Painter::Status(int row, std::uint8_t attr) {
  const qx::WindowSource& w = canvas_.Source();
  std::string s = " " + file_.filename().string() + (canvas_.Modified() ? "*" : "") + " " +
                  std::to_string(canvas_.Col() + 1) + "," + std::to_string(canvas_.Row() + 1) + " ";
  // Remembers where the four characters of the sample begin; the loop at the end draws just those
  // in `attr` and the rest of the line in black on grey.
  const std::size_t sample = s.size();
  s += " Aa ";
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", attr);
  // For attribute 9Eh the low digit gives yellow, bits 4 to 6 give blue and the top bit is set, so
  // the text reads "9E yellow on blue blink".
  s += std::string(" ") + hex + " " + std::string(kColourNames[attr & 0x0F]) + " on " +
       std::string(kColourNames[(attr >> 4) & 0x07]) + ((attr & 0x80) != 0 ? " blink" : "");
  s += lines_ == Line::kSingle ? "  lines 1" : lines_ == Line::kDouble ? "  lines 2" : "";
  s += insert_ ? "  ins" : "  ovr";
  if (marking_) s += "  block";
  if (!note_.empty()) s += "  " + note_;
  s += "  " + std::to_string(w.Width()) + "x" + std::to_string(w.Height());
  const std::string_view keys = "F1 help  F10 menu ";
  // The key hint takes 18 characters and stands at the right edge when the text before it is
  // shorter than 62. A longer text pushes it along, and the resize below cuts what passes column
  // 80: after 70 characters of text, the last 8 of the hint are lost.
  if (s.size() + keys.size() < kCols) s.resize(kCols - keys.size(), ' ');
  s += keys;
  s.resize(kCols, ' ');
  for (int c = 0; c < kCols; ++c) {
    const auto i = static_cast<std::size_t>(c);
    const bool in_sample = i >= sample && i < sample + 4;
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

void Painter::Help() {
  // Two columns of keys, and a line to say how it ends.
  constexpr int kRows = static_cast<int>(kHelp.size() + 1) / 2;
  // With 25 rows and 12 lines a column, y1 is (25 - 12 - 4) / 2 + 1 = 5: the box spans rows 5 to
  // 20, the keys rows 6 to 17 and the prompt row 19.
  const int y1 = std::max(1, (qx::ScreenRows - kRows - 4) / 2 + 1);
  Box(1, y1, 80, y1 + kRows + 3, " Keys ");
  for (std::size_t i = 0; i < kHelp.size(); ++i) {
    const int col = i < static_cast<std::size_t>(kRows) ? 3 : 42;
    // The remainder restarts the rows for the second column: entry 12 lands beside entry 0.
    const int row = y1 + 1 + static_cast<int>(i) % kRows;
    qx::MoveCursorF(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
    qx::FastWrite(kHelp[i], 15, 1, qx::kCursorStays);
  }
  qx::MoveCursorF(34, static_cast<std::int16_t>(y1 + kRows + 2));
  qx::FastWrite("Press any key.", 14, 1, qx::kCursorStays);
  qx::CursorOff();
  std::uint8_t scan = 0, ch = 0;
  qx::ReadKb(scan, ch);
  qx::CursorOn();
}

// Returns whether the file was written, which ConfirmQuit passes on as its own answer.
bool Painter::Save() {
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out << qx::WriteWindowSource(canvas_.Source());
  // Closing flushes what is still buffered, so the test below also sees a write that fails only at
  // the end.
  out.close();
  if (!out) {
    Message("cannot write " + file_.filename().string());
    return false;
  }
  // Reached only after a good write; after a failed one the window still counts as modified, and
  // quitting will ask again.
  canvas_.MarkSaved();
  Message("saved");
  return true;
}

// True means the painter may end. An unmodified window is never asked about.
bool Painter::ConfirmQuit() {
  if (!canvas_.Modified()) return true;
  const int y = qx::ScreenRows / 2 - 1;
  Box(20, y, 60, y + 2, " Unsaved changes ");
  qx::MoveCursorF(22, static_cast<std::int16_t>(y + 1));
  qx::FastWrite("Save them?  Y yes  N no  Esc go on", 15, 1, qx::kCursorStays);
  for (;;) {
    std::uint8_t scan = 0, ch = 0;
    qx::ReadKb(scan, ch);
    // A save that fails returns false and so keeps the painter open, with the reason in the status
    // line.
    if (ch == 'y' || ch == 'Y') return Save();
    if (ch == 'n' || ch == 'N') return true;
    if (scan == qx::kScanEsc) return false;
  }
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

// All 256 characters, 32 a row; Enter writes the chosen one at the cursor.
void Painter::Picker() {
  // With 25 rows the box covers rows 6 to 17: the characters fill rows 7 to 14 and columns 24 to
  // 55, and the line with the code stands on row 16.
  const int x1 = 23, y1 = std::max(1, qx::ScreenRows / 2 - 6);
  // A reference to the member, so the picker opens next time on the character it was left on,
  // after Esc too.
  int& code = picker_code_;
  for (;;) {
    Box(x1, y1, x1 + 33, y1 + 11, " Characters ");
    for (int i = 0; i < 256; ++i) {
      // Written into video memory so that codes such as 10 and 13 show as characters and do not
      // act as controls.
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
    // Adding 255 or 224 steps back by 1 or 32 without going below zero. Left from 0 gives 255, and
    // Up from 5 gives 229, the same column in the last row.
    if (sc == qx::kScanLeft) code = (code + 255) % 256;
    if (sc == qx::kScanRight) code = (code + 1) % 256;
    if (sc == qx::kScanUp) code = (code + 224) % 256;
    if (sc == qx::kScanDown) code = (code + 32) % 256;
    if (sc == qx::kScanEsc) return;
    if (sc == qx::kScanEnter) {
      // Goes through Type, so a picked character obeys insert mode and moves the cursor on just as
      // a typed one does.
      canvas_.Type(static_cast<std::uint8_t>(code), attr_, insert_);
      return;
    }
  }
}

// The arrows move the window's rectangle, Shift and the arrows size it; Enter or Esc ends.
void Painter::RectMode() {
  for (;;) {
    Message("window: arrows move, Shift sizes, Enter ends");
    // Run's loop does not turn while this mode lasts, so each pass has to redraw the screen itself
    // to show the moved window.
    Draw();
    std::uint8_t sc = 0, ch = 0;
    qx::ReadKb(sc, ch);
    // An arrow is recognised here by its scan code alone, so Shift is read from the BIOS keyboard
    // flags, whose lowest two bits are the right and left Shift keys.
    const bool shift = (qx::BiosByte(0x17) & 0x03) != 0;
    // At most one of dx and dy differs from 0, and for a key that is no arrow both are 0.
    const int dx = sc == qx::kScanLeft ? -1 : sc == qx::kScanRight ? 1 : 0;
    const int dy = sc == qx::kScanUp ? -1 : sc == qx::kScanDown ? 1 : 0;
    if (sc == qx::kScanEnter || sc == qx::kScanEsc) break;
    if (shift) {
      canvas_.ResizeRect(dx, dy, attr_);
    } else {
      canvas_.MoveRect(dx, dy);
    }
  }
  // Without this the instructions would stay in the status line after the mode has ended.
  Message("");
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
  // Effects are numbered from 1 and this array from 0, hence the subtraction where the name is
  // looked up. Two numbers share the name "fade".
  constexpr std::array<std::string_view, 7> kEffects = {
      "explode",           "curtain open", "curtain close", "vertical blinds",
      "horizontal blinds", "fade",         "fade"};
  const qx::WindowSource& w = canvas_.Source();
  const int rows = qx::ScreenRows;
  // The line goes where the window leaves a row free, the bottom one first.
  const int line_row = w.y2 < rows ? rows : w.y1 > 1 ? 1 : 0;
  // EffectDelay is a global of the window engine, so the caller's value is kept and put back after
  // the loop. The loop must not return from the middle, or the preview's delay and the hidden
  // cursor would remain.
  const std::uint16_t delay = qx::EffectDelay;
  qx::EffectDelay = 1;
  qx::CursorOff();
  std::vector<std::uint8_t> image = Image();
  // The increment is at the end of the body, not here, so the `continue` after B repeats the same
  // effect.
  for (std::uint8_t effect = 1; effect <= kEffects.size();) {
    // Wipes the window shown by the previous pass, so each effect starts from a bare backdrop.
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
    // Alt+B is accepted as well as the plain letter, since it is the key for the backdrop in the
    // painter itself; it arrives as a scan code with no character.
    if (ch == 'b' || ch == 'B' || (ch == 0 && sc == scan::kAltB)) {
      // Changes the painter's own backdrop, so the one reached here stays after the preview.
      backdrop_ = (backdrop_ + 1) % kBackdrops.size();
      continue;
    }
    ++effect;
  }
  qx::EffectDelay = delay;
  qx::CursorOn();
}

// The header in a form of fields: number, entry name, class and collection; Tab, Up and Down go
// from field to field, Enter takes the header (when every value is one the format allows), Esc
// leaves it as it was.
void Painter::HeaderForm() {
  // The fields edit the local copies made below. The canvas is touched only by SetHeader at the
  // end, so every other way out leaves the header as it was.
  const qx::WindowSource& w = canvas_.Source();
  double number = w.number;
  std::string name = w.entry_name;
  std::string class_letter(1, w.class_letter);
  // Padded to eight characters to fill the field's picture; the blanks are taken off again before
  // the value is checked.
  std::string collection = w.collection == qx::WindowCollection::kDemo ? "demo    " : "colormap";
  const int x1 = 20, y1 = std::max(1, qx::ScreenRows / 2 - 4);
  Box(x1, y1, x1 + 40, y1 + 8, " Header ");
  const std::array<std::string_view, 4> labels = {
      "Number:", "Name:", "Class (W/F):", "Collection:"};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    qx::MoveCursorF(static_cast<std::int16_t>(x1 + 2), static_cast<std::int16_t>(y1 + 2 + i));
    qx::FastWrite(labels[i], 15, 1, qx::kCursorStays);
  }
  qx::MoveCursorF(static_cast<std::int16_t>(x1 + 2), static_cast<std::int16_t>(y1 + 7));
  qx::FastWrite("Tab moves, Enter takes, Esc leaves", 7, 1, qx::kCursorStays);
  const auto fx = static_cast<std::int16_t>(x1 + 16);
  auto row = [&](int i) { return static_cast<std::int16_t>(y1 + 2 + i); };
  // Keys that end a field are told apart by their scan codes.
  constexpr std::uint16_t kExitEsc = 1, kExitEnter = 28, kExitTab = 15, kExitUp = 72,
                          kExitDown = 80;
  // The loop runs in two stages. The first four passes call each field once with 'W' and ignore
  // exit_key; then the mode becomes 'C' and the passes follow the keys, starting at field 0.
  char mode = 'W';
  int field = 0;
  std::uint16_t exit_key = 0;
  for (;;) {
    // Set afresh for every pass, so the position reached in one field is not carried into the
    // next.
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
    // The fields form a ring. Adding 3 modulo 4 is one step back without a negative value: Up from
    // field 0 goes to field 3.
    if (exit_key == kExitDown || exit_key == kExitTab) field = (field + 1) % 4;
    if (exit_key == kExitUp || exit_key == qx::kFieldExitShiftTab) field = (field + 3) % 4;
    // Any other way of leaving a field just enters the chosen field again; only Enter goes on to
    // the checks.
    if (exit_key != kExitEnter) continue;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!collection.empty() && collection.back() == ' ') collection.pop_back();
    // The class may be typed in either case. An empty field becomes a blank, which the check below
    // turns down.
    const char cls =
        class_letter.empty()
            ? ' '
            : static_cast<char>(std::toupper(static_cast<unsigned char>(class_letter[0])));
    // Trailing blanks are gone by now, so padding does no harm, but a blank inside is refused:
    // "BOX.WIN" passes, "MY BOX" does not.
    const bool good_name = !name.empty() && std::all_of(name.begin(), name.end(),
                                                        [](char c) { return c > ' ' && c < 0x7F; });
    // One bad value refuses the whole header and closes the form, so number, name, class and
    // collection change together or not at all.
    if (number < 1 || number > 32767 || !good_name || (cls != 'W' && cls != 'F') ||
        (collection != "demo" && collection != "colormap")) {
      Message("header not taken: number 1-32767, a name, W or F, demo or colormap");
      return;
    }
    canvas_.SetHeader(
        collection == "demo" ? qx::WindowCollection::kDemo : qx::WindowCollection::kColorMap,
        static_cast<int>(number), name, cls);
    return;
  }
}

// The menu bar on the top row: Left and Right choose a heading, Enter or Down opens its menu,
// Esc closes. The command chosen, if any.
Command Painter::MenuBar() {
  const auto& headings = Headings();
  std::string bar = " ";
  std::vector<std::int16_t> at;
  for (const Heading& h : headings) {
    // Records the screen column, from 1, of each opening bracket. "[File]" starts at 2, and its 6
    // characters and two blanks put "[Edit]" at 10 and "[Draw]" at 18. The mouse test and the
    // menus' positions both rely on these values.
    at.push_back(static_cast<std::int16_t>(bar.size() + 1));
    bar += "[" + std::string(h.name) + "]  ";
  }
  bar.resize(kCols, ' ');
  // Headings count from 1 here, so one is subtracted wherever `item` indexes the vectors.
  std::int16_t item = 1;
  std::uint16_t position = 0;
  qx::MenuBarSave save;
  qx::MoveCursorF(1, 1);
  qx::FastWrite(bar, 0, 7, qx::kCursorStays);
  // Starts the bar with 'I'. The later calls with 'L', 'R' and 'E' must pass the same `item`,
  // `position` and `save`, because the state of the bar lives in them between calls.
  qx::RMenuMaker(1, 1, 80, 1, 'I', 15, 4, '[', ']', 0, item, position, save);
  Command chosen = Command::kNone;
  for (;;) {
    const qx::KbOrMouse in = qx::ReadKbOrMouse();
    // A mouse event gets scan code 0, so none of the key tests below take it for a key.
    const std::uint8_t sc = in.is_mouse ? 0 : in.scan;
    bool open = sc == qx::kScanEnter || sc == qx::kScanDown;
    if (in.is_mouse) {
      // Releases and movements are passed over; otherwise letting go of the button could count as
      // a click beside the headings.
      if (in.mouse.kind != qx::MouseEvent::Kind::kPress) continue;
      // A press on a heading opens it; anywhere else it closes the bar.
      std::int16_t target = 0;
      for (std::size_t i = 0; i < at.size(); ++i) {
        // The two added columns are the brackets: "[Edit]" at column 10 answers to columns 10 to
        // 15.
        const int width = static_cast<int>(headings[i].name.size()) + 2;
        if (in.mouse.y == 1 && in.mouse.x >= at[i] && in.mouse.x < at[i] + width)
          target = static_cast<std::int16_t>(i + 1);
      }
      if (target == 0) break;
      // The highlight goes to the pressed heading by single steps, the same ones the arrow keys
      // use, until `item` reaches it.
      while (item != target) {
        qx::RMenuMaker(1, 1, 80, 1, item < target ? 'R' : 'L', 15, 4, '[', ']', 0, item, position,
                       save);
      }
      open = true;
    }
    // F10 closes the bar as well as opening it from Key. `chosen` is still kNone then, and Execute
    // does nothing with that.
    if (sc == qx::kScanEsc || sc == qx::kScanF10) break;
    if (sc == qx::kScanLeft)
      qx::RMenuMaker(1, 1, 80, 1, 'L', 15, 4, '[', ']', 0, item, position, save);
    if (sc == qx::kScanRight)
      qx::RMenuMaker(1, 1, 80, 1, 'R', 15, 4, '[', ']', 0, item, position, save);
    if (open && item >= 1 && item <= static_cast<std::int16_t>(headings.size())) {
      const Heading& h = headings[static_cast<std::size_t>(item - 1)];
      std::string records;
      // The menu takes its items as records of equal length laid end to end, so each text is
      // brought to 24 characters. The two items of "File" make 48 bytes.
      for (const MenuItem& m : h.items) {
        std::string text(m.text);
        text.resize(kItemSize, ' ');
        records += text;
      }
      // A view of the string's own memory, so `records` must neither change nor go away before
      // WindowedMenu returns.
      std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(records.data()),
                                    records.size());
      const auto count = static_cast<std::uint16_t>(h.items.size());
      std::int16_t choice = 1;
      qx::MenuRedraw = true;
      qx::WindowedMenu(1, at[static_cast<std::size_t>(item - 1)], 2, 0, 7, 15, 4, 0, 7, bytes,
                       kItemSize, count, 1, kItemSize, static_cast<std::int16_t>(count), h.name,
                       choice);
      // A choice below 1 means the menu was left without one; the loop then goes on with the bar
      // still open.
      if (choice >= 1) {
        chosen = h.items[static_cast<std::size_t>(choice - 1)].command;
        break;
      }
    }
  }
  // Every way out of the loop is a `break` and not a return, so that this closing call is always
  // made.
  qx::RMenuMaker(1, 1, 80, 1, 'E', 15, 4, '[', ']', 0, item, position, save);
  return chosen;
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

// Keys and menu items both end up here, so a command behaves alike however it was called. Most
// results are only stored in members; Run's next Draw puts them on the screen.
void Painter::Execute(Command c) {
  switch (c) {
    case Command::kNone:
      break;
    case Command::kSave:
      Save();
      break;
    case Command::kQuit:
      // The flag only asks Run's loop to stop; the current event is still finished.
      quit_ = ConfirmQuit();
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
      // Cycles through none, single and double. While it is not none, Key makes the arrows draw.
      lines_ = lines_ == Line::kNone     ? Line::kSingle
               : lines_ == Line::kSingle ? Line::kDouble
                                         : Line::kNone;
      break;
    case Command::kBlock:
      // The first call sets one corner at the cursor and the second takes the cursor as the other,
      // so the user moves between the two.
      if (!marking_) {
        marking_ = true;
        mark_col_ = canvas_.Col(), mark_row_ = canvas_.Row();
      } else {
        FrameMarkedBlock();
      }
      break;
    case Command::kTransparent:
      // Uses the fixed marker attribute and not the current colour, because the attribute is part
      // of what makes a cell transparent or a shadow.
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
      // Only the low four bits go round and the background is kept: 1Fh becomes 10h, from white
      // back to black on the same blue.
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | ((attr_ + 1) & 0x0F));
      break;
    case Command::kNextBg:
      // Steps bits 4 to 6 and keeps the blink bit and the foreground: 1Fh becomes 2Fh, and 7Fh
      // wraps to 0Fh. Without the mask the carry out of 7 would switch blinking on.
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
    case Command::kCutBlock: {
      // On the block from the mark to the cursor; with no mark, on the cursor's cell.
      const int c1 = marking_ ? mark_col_ : canvas_.Col(),
                r1 = marking_ ? mark_row_ : canvas_.Row();
      const int c2 = canvas_.Col(), r2 = canvas_.Row();
      // Cleared only after the corners have been read, since they depend on it. All five commands
      // use up the mark, copying included.
      marking_ = false;
      if (c == Command::kFill) canvas_.FillBlock(c1, r1, c2, r2, last_char_, attr_);
      // With no character given, the block keeps its text and only the colours change.
      if (c == Command::kRecolourBlock) canvas_.FillBlock(c1, r1, c2, r2, std::nullopt, attr_);
      if (c == Command::kClearBlock) canvas_.FillBlock(c1, r1, c2, r2, ' ', attr_);
      // The copy must come before the cut's clearing below, or the clipboard would receive the
      // blanks.
      if (c == Command::kCopyBlock || c == Command::kCutBlock) {
        clipboard_ = canvas_.CopyBlock(c1, r1, c2, r2);
      }
      if (c == Command::kCutBlock) canvas_.FillBlock(c1, r1, c2, r2, ' ', attr_);
      break;
    }
    case Command::kPaste:
      canvas_.Paste(clipboard_);
      break;
  }
}

// The order of the tests matters: arrows first, then keys without a character, then Esc, Enter and
// Backspace, then control codes. Whatever is left is typed into the window.
void Painter::Key(std::uint8_t sc, std::uint8_t ch) {
  // Cleared before the command runs, so a message the command sets survives to the next Draw.
  note_.clear();
  // This array and the next go together by index: arrow i draws in the direction of arm i.
  const Arm arms[] = {Arm::kUp, Arm::kDown, Arm::kLeft, Arm::kRight};
  const std::uint8_t arrows[] = {qx::kScanUp, qx::kScanDown, qx::kScanLeft, qx::kScanRight};
  for (std::size_t i = 0; i < 4; ++i) {
    // The character must be 0, because with Num Lock on the keypad's 8 has the scan code of Up but
    // carries the character '8', which is to be typed.
    if (ch == 0 && sc == arrows[i]) {
      // While a block is being marked the arrows only move, even with lines on; otherwise going to
      // the second corner would draw across the block.
      if (lines_ != Line::kNone && !marking_) {
        canvas_.DrawLine(arms[i], lines_, attr_);
      } else {
        canvas_.Move(arms[i] == Arm::kLeft    ? -1
                     : arms[i] == Arm::kRight ? 1
                                              : 0,
                     arms[i] == Arm::kUp     ? -1
                     : arms[i] == Arm::kDown ? 1
                                             : 0);
      }
      return;
    }
  }
  if (ch == 0) {
    switch (sc) {
      case qx::kScanF1:
        return Execute(Command::kHelp);
      case qx::kScanF2:
        return Execute(Command::kSave);
      case qx::kScanF3:
        return Execute(Command::kLines);
      case qx::kScanF4:
        return Execute(Command::kColours);
      case qx::kScanF5:
        return Execute(Command::kTransparent);
      case qx::kScanF6:
        return Execute(Command::kShadow);
      case qx::kScanF7:
        return Execute(Command::kBlock);
      case qx::kScanF8:
        return Execute(Command::kNextFg);
      case qx::kScanF9:
        return Execute(Command::kNextBg);
      case qx::kScanF10:
        // MenuBar runs to its end first and hands over the command, which is carried out only
        // after the bar has been closed.
        return Execute(MenuBar());
      case qx::kScanIns:
        return Execute(Command::kInsert);
      case qx::kScanDel:
        return canvas_.Erase(attr_, insert_);
      case qx::kScanHome:
        return canvas_.MoveTo(0, canvas_.Row());
      case qx::kScanEnd:
        return canvas_.MoveTo(canvas_.Width() - 1, canvas_.Row());
      case scan::kAltF:
        return Execute(Command::kFill);
      case scan::kAltR:
        return Execute(Command::kRecolourBlock);
      case scan::kAltE:
        return Execute(Command::kClearBlock);
      case scan::kAltK:
        return Execute(Command::kCopyBlock);
      case scan::kAltD:
        return Execute(Command::kCutBlock);
      case scan::kAltV:
        return Execute(Command::kPaste);
      case scan::kAltM:
        return Execute(Command::kColourMap);
      case scan::kAltH:
        return Execute(Command::kHeader);
      case scan::kAltB:
        return Execute(Command::kBackdrop);
      case scan::kAltC:
        return Execute(Command::kPicker);
      case scan::kAltP:
        return Execute(Command::kPreview);
      case scan::kAltW:
        return Execute(Command::kRect);
      case scan::kAltX:
        return Execute(Command::kQuit);
      default:
        break;
    }
    // Alt and the keypad give a character with no scan code; it is typed below.
    if (sc != 0) return;
  }
  // Scan code and character are both tested. Code 27 entered with Alt and the keypad comes with
  // scan code 0, so it is typed as a character and does not quit.
  if (sc == qx::kScanEsc && ch == 0x1B) {
    // With a block marked, the first Esc only drops the mark; it takes another to ask about
    // quitting.
    if (marking_) {
      marking_ = false;
      return;
    }
    return Execute(Command::kQuit);
  }
  // Like a carriage return with line feed: the start of the next row. On the last row the canvas
  // keeps the cursor inside the window.
  if (sc == qx::kScanEnter && ch == 0x0D) return canvas_.MoveTo(0, canvas_.Row() + 1);
  if (sc == qx::kScanBackspace && ch == 0x08) {
    // There is no cell to the left to clear, and the row above is left alone.
    if (canvas_.Col() == 0) return;
    // The step comes first because Erase works on the cell at the cursor.
    canvas_.Move(-1, 0);
    return canvas_.Erase(attr_, insert_);
  }
  // Here and in the next tests a scan code of 0 marks a character entered by number. Code 26 from
  // the keypad is therefore typed, while Ctrl+Z, with its letter's scan code, undoes.
  if (sc != 0 && ch == kCtrlZ) return Execute(Command::kUndo);
  if (sc != 0 && ch == kCtrlY) return Execute(Command::kRedo);
  if (sc != 0 && ch == kCtrlS) return Execute(Command::kSave);
  if (sc != 0 && ch == 0x0B) return Execute(Command::kBlink);
  if (sc != 0 && ch < 0x20) return;  // other control keys
  // This becomes the character for the next Fill. The picker calls Type directly, so a character
  // chosen there does not replace it.
  last_char_ = ch;
  canvas_.Type(ch, attr_, insert_);
}

void Painter::Run() {
  // Both parts of the toolkit must be set up before the first Draw, which already writes to the
  // screen and moves the cursor.
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOn();
  qx::MouseReset();  // where there is none, only keys come
  while (!quit_) {
    // Drawing comes before waiting, so the screen shows the result of the last event, and the
    // window is visible before the first one.
    Draw();
    const qx::KbOrMouse in = qx::ReadKbOrMouse();
    if (in.is_mouse) {
      Mouse(in.mouse);
    } else {
      Key(in.scan, in.ch);
    }
  }
  // Back to light grey on black before clearing, so the screen is not left in the painter's
  // colours.
  qx::SetColorsN(7, 0);
  qx::ClearScnHome();
}

void RunPainter(Canvas& canvas, const std::filesystem::path& file) {
  // The painter exists only for this call: its clipboard, mark and current colour end with it,
  // while the edits are in the canvas.
  Painter(canvas, file).Run();
}

}  // namespace paint
