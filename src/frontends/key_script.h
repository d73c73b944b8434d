// Key scripts: the keys a headless run types. Plain text, tokens separated by white space, '#'
// to the end of the line a comment. A token is a key name (Enter, F1, ShiftUp, KP8 ...), a
// "quoted text" typed key by key on a US layout, either followed by *N to repeat it; a +MS
// before a token types it MS milliseconds of clock time after the previous key instead of at
// the next wait. A mouse step (Click@C,R and the others of MouseStep) is what the mouse does at
// the cell of column C and row R (from 1), handed over at a wait as a key would be.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/keyboard.h>
#include <quorvantix/platform/mouse.h>

namespace QUORVANTIX_API qx {

struct ScriptKey {
  KeyStroke key;
  std::optional<Micros> after;  ///< type-ahead: this long after the previous key
  bool num_lock = false;        ///< a keypad digit: Num-Lock is on
  /// A mouse step instead of a key: this many reports of `mouse`, in order.
  std::uint8_t mouse_reports = 0;
  std::array<MouseReport, 2> mouse{};
};

struct KeyScriptError {
  int line, column;
  std::string message;
  std::string Describe() const;
};

struct KeyScriptResult {
  std::vector<ScriptKey> keys;
  std::optional<KeyScriptError> error;
};

/// What one script may ask for: a token repeated at most kMaxRepeat times, kMaxScriptKeys keys in
/// all, so that a script of a few bytes cannot take all the memory there is.
inline constexpr long kMaxRepeat = 100'000;
inline constexpr std::size_t kMaxScriptKeys = 1'000'000;

KeyScriptResult ParseKeyScript(std::string_view text);

/// The key of a name of the script language, if it is one.
std::optional<ScriptKey> NamedKey(std::string_view name);
/// The mouse step of a token such as Click@12,5: Move (the pointer there, no button down),
/// Press, Drag (there with the left button down), RightPress, RightDrag (with the right one),
/// Release (there with none), Click and RightClick (down and up again there). Nothing when `token`
/// is not one; an error message when it is one with a faulty cell.
struct MouseStepResult {
  std::optional<ScriptKey> step;
  std::string error;
};
MouseStepResult MouseStep(std::string_view token);

/// The key that types `ch` (a CP437 code) on a US keyboard; codes without a key are typed as
/// Alt + keypad digits (scan code 0).
KeyStroke KeyForChar(std::uint8_t ch);
std::span<const std::string_view> KeyNames();

}  // namespace qx
