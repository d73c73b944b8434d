// The painter's commands and the keys that run them, in one table: the menu bar's headings and
// items, the help window, the key dispatch and `--help` all come from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace paint {

/// Every command of the menu bar (each has its key too).
enum class Command : std::uint8_t {
  kNone,
  kSave,
  kSaveAs,
  kQuit,
  kUndo,
  kRedo,
  kInsert,
  kRect,
  kLines,
  kBlock,
  kTransparent,
  kShadow,
  kPicker,
  kColours,
  kNextFg,
  kNextBg,
  kBlink,
  kBackdrop,
  kPreview,
  kHelp,
  kMenu,
  kHeader,
  kColourMap,
  kFill,
  kRecolourBlock,
  kClearBlock,
  kCopyBlock,
  kCutBlock,
  kPaste,
};

/// A key as the keyboard BIOS gives it: one with no character (F2, AltX) by its scan code,
/// one with a control character (CtrlZ) by that character.
struct BoundKey {
  std::uint8_t scan = 0, ch = 0;
};

struct Binding {
  Command command;
  std::string_view heading;  ///< the menu it stands in; empty: none (F10 opens the bar)
  std::string_view label;    ///< its item there
  std::string_view keys;     ///< the keys as the menu and the help name them
  std::string_view help;     ///< what it does, in the help
  std::array<BoundKey, 2> bound;
};

std::span<const Binding> Bindings();
/// The keys that edit rather than run a command, for the help: {keys, what they do}.
std::span<const std::array<std::string_view, 2>> EditingKeys();

/// The command a key runs, if any.
std::optional<Command> CommandFor(std::uint8_t scan, std::uint8_t ch);
/// The menu headings in order, each once.
std::vector<std::string_view> Headings();
/// The item text of a command in its menu: the label and the first key, `width` wide.
std::string MenuItemText(const Binding& b, std::size_t width);
/// One line of help: the keys in a column `keys_width` wide, then what they do.
std::string HelpLine(std::string_view keys, std::string_view help, std::size_t keys_width);
/// Every key, one a line, for `--help`.
std::string KeysText();

}  // namespace paint
