/*
 * Answers questions about keys by walking one constant table from top to bottom: a key event goes
 * through CommandFor and Matches to a command, while Headings, MenuItemText and KeysText turn the
 * same rows into menu and help text. Row order therefore sets the order of headings and help
 * lines, and the first match would win if two rows bound one key. The text that names a key and
 * the codes that match it are separate fields, so moving a command to another key means changing
 * both.
 */
#include "bindings.h"

#include <algorithm>

#include <quorvantix/screen/scan_codes.h>

namespace paint {

namespace {

// Alt with a letter gives the letter's scan code and no character; Ctrl with one its control
// code.
namespace key {
constexpr BoundKey Ext(std::uint8_t scan) {
  return {scan, 0};
}
// The letter must be a capital: 'S' - 'A' + 1 is 19, the code of CtrlS, while 's' would give 51,
// the character '3'.
constexpr BoundKey Ctrl(char letter) {
  return {0, static_cast<std::uint8_t>(letter - 'A' + 1)};
}
constexpr BoundKey kAltA = Ext(0x1E), kAltB = Ext(0x30), kAltC = Ext(0x2E), kAltD = Ext(0x20),
                   kAltE = Ext(0x12), kAltF = Ext(0x21), kAltH = Ext(0x23), kAltK = Ext(0x25),
                   kAltM = Ext(0x32), kAltP = Ext(0x19), kAltR = Ext(0x13), kAltV = Ext(0x2F),
                   kAltW = Ext(0x11), kAltX = Ext(0x2D);
}  // namespace key

using key::Ctrl;
using key::Ext;

// The size must equal the number of rows: a larger one would add blank rows, which KeysText would
// print as empty help lines. A bound slot left out is {0, 0}, which matches no key, so the rows
// with {} serve the help alone. The 200 in the undo text is written by hand and has to follow
// kUndoSteps.
constexpr std::array<Binding, 30> kBindings = {{
    {Command::kSave, "File", "Save", "F2 CtrlS", "save", {Ext(qx::kScanF2), Ctrl('S')}},
    {Command::kSaveAs, "File", "Save as", "AltA", "save under another name", {key::kAltA}},
    {Command::kQuit, "File", "Quit", "AltX", "quit (asks to save first)", {key::kAltX}},
    {Command::kUndo, "Edit", "Undo", "CtrlZ", "undo (200 steps)", {Ctrl('Z')}},
    {Command::kRedo, "Edit", "Redo", "CtrlY", "redo", {Ctrl('Y')}},
    {Command::kInsert,
     "Edit",
     "Insert/overwrite",
     "Ins",
     "insert or overwrite",
     {Ext(qx::kScanIns)}},
    {Command::kRect, "Edit", "Move/size window", "AltW", "move window (Shift: size)", {key::kAltW}},
    {Command::kHeader, "Edit", "Header", "AltH", "the header form", {key::kAltH}},
    {Command::kLines,
     "Draw",
     "Lines: none/1/2",
     "F3",
     "lines off, single, double",
     {Ext(qx::kScanF3)}},
    {Command::kBlock,
     "Draw",
     "Mark, frame block",
     "F7",
     "mark; again: pick a frame",
     {Ext(qx::kScanF7)}},
    {Command::kFill, "Draw", "Fill block", "AltF", "fill with the character", {key::kAltF}},
    {Command::kRecolourBlock, "Draw", "Recolour block", "AltR", "recolour the block", {key::kAltR}},
    {Command::kClearBlock, "Draw", "Clear block", "AltE", "clear the block", {key::kAltE}},
    {Command::kCopyBlock, "Draw", "Copy block", "AltK", "copy the block", {key::kAltK}},
    {Command::kCutBlock, "Draw", "Cut block", "AltD", "cut the block", {key::kAltD}},
    {Command::kPaste, "Draw", "Paste", "AltV", "paste at the cursor", {key::kAltV}},
    {Command::kTransparent,
     "Draw",
     "Transparent cell",
     "F5",
     "a transparent cell",
     {Ext(qx::kScanF5)}},
    {Command::kShadow, "Draw", "Shadow cell", "F6", "a shadow cell", {Ext(qx::kScanF6)}},
    {Command::kPicker, "Draw", "Character picker", "AltC", "the character picker", {key::kAltC}},
    {Command::kColours, "Colour", "Colour window", "F4", "the colour window", {Ext(qx::kScanF4)}},
    {Command::kNextFg, "Colour", "Next foreground", "F8", "next foreground", {Ext(qx::kScanF8)}},
    {Command::kNextBg, "Colour", "Next background", "F9", "next background", {Ext(qx::kScanF9)}},
    {Command::kBlink, "Colour", "Blink on/off", "CtrlK", "blink (bright background)", {Ctrl('K')}},
    {Command::kColourMap,
     "Colour",
     "Colour-map editor",
     "AltM",
     "the colour-map editor",
     {key::kAltM}},
    {Command::kBackdrop, "Colour", "Backdrop", "AltB", "the next backdrop", {key::kAltB}},
    {Command::kHelp, "Help", "Keys", "F1", "this help", {Ext(qx::kScanF1)}},
    {Command::kPreview,
     "Help",
     "Preview effects",
     "AltP",
     "preview with the 7 effects",
     {key::kAltP}},
    {Command::kMenu, "", "", "F10", "the menu bar", {Ext(qx::kScanF10)}},
    {Command::kNone, "", "", "Esc", "cancel a mark or a prompt", {}},
    {Command::kNone, "", "", "CtrlC", "says how to quit", {}},
}};

constexpr std::array<std::array<std::string_view, 2>, 6> kEditingKeys = {{
    {"Arrows", "move (with lines on: draw)"},
    {"Text", "in the current colour"},
    {"Alt+keypad", "a character by its code"},
    {"Del Bksp", "clear a cell"},
    {"Home End", "start, end of the row"},
    {"Enter", "the start of the next row"},
}};

bool Matches(BoundKey b, std::uint8_t scan, std::uint8_t ch) {
  if (b.ch != 0) return scan != 0 && ch == b.ch;  // from its key, not from Alt+keypad
  // A zero scan marks an unused slot; without that test it would match an event of (0, 0). The
  // character must be 0 so that a plain 'a' (0x1E, 0x61) is not taken for AltA (0x1E, 0).
  return b.scan != 0 && ch == 0 && scan == b.scan;
}

}  // namespace

std::span<const Binding> Bindings() {
  return kBindings;
}

std::span<const std::array<std::string_view, 2>> EditingKeys() {
  return kEditingKeys;
}

std::optional<Command> CommandFor(std::uint8_t scan, std::uint8_t ch) {
  for (const Binding& b : kBindings) {
    for (const BoundKey k : b.bound) {
      if (b.command != Command::kNone && Matches(k, scan, ch)) return b.command;
    }
  }
  return std::nullopt;
}

std::vector<std::string_view> Headings() {
  std::vector<std::string_view> headings;
  for (const Binding& b : kBindings) {
    // Rows without a heading stay out of the menu bar; the search keeps the first appearance, so
    // the rows of one menu need not be adjacent.
    if (!b.heading.empty() &&
        std::find(headings.begin(), headings.end(), b.heading) == headings.end()) {
      headings.push_back(b.heading);
    }
  }
  return headings;
}

std::string MenuItemText(const Binding& b, std::size_t width) {
  // With no blank in the keys, find gives npos and substr takes the whole text; "F2 CtrlS" gives
  // "F2".
  const std::string_view first = b.keys.substr(0, b.keys.find(' '));
  std::string text(b.label);
  // Compared before subtracting, because the sizes are unsigned and would wrap. "Save" and "F2" in
  // 20 columns leave 14 blanks; in 6 they still get one, so the result can be wider than `width`.
  const std::size_t gap =
      text.size() + first.size() < width ? width - text.size() - first.size() : 1;
  text += std::string(gap, ' ');
  text += first;
  return text;
}

std::string HelpLine(std::string_view keys, std::string_view help, std::size_t keys_width) {
  std::string line(keys);
  // Keys as long as the column or longer push the help text right, after one blank, instead of
  // being cut.
  line.resize(std::max(keys_width, line.size() + 1), ' ');
  return line + std::string(help);
}

std::string KeysText() {
  constexpr std::size_t kKeysWidth = 14;
  std::string text;
  for (const auto& [keys, help] : kEditingKeys)
    text += "  " + HelpLine(keys, help, kKeysWidth) + "\n";
  for (const Binding& b : kBindings) text += "  " + HelpLine(b.keys, b.help, kKeysWidth) + "\n";
  return text;
}

}  // namespace paint
