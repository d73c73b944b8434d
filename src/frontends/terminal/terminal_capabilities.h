// What the terminal TERM names can do, from its terminfo entry, and whether the terminal front
// end can draw on it at all. A terminal that cannot address its cursor (dumb, or no TERM) is
// refused with a message that names TERM and the other front ends; a TERM the database does
// not know (an entry not installed on the far side of ssh) is taken as xterm-compatible, with
// a warning; older terminals (vt100) get only what their entry lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <quorvantix/frontends/terminal/terminfo.h>

namespace qx {

struct TerminalCapabilities {
  bool alternate_screen = true;   // smcup / rmcup
  bool cursor_visibility = true;  // civis / cnorm
  bool cursor_shape = true;       // Ss (DECSCUSR)
  // The column address (hpa: CSI G) beside the full address (CUP); a VT100 has only the
  // address and the relative moves.
  bool column_address = true;
  int colors = 256;           // max_colors; 0: none (attributes only)
  bool direct_color = false;  // Tc or RGB: 24-bit colour
  bool synchronized = false;  // Sync: synchronized output without asking
  bool bold = true, underline = true, reverse = true, blink = true;
  // The kitty graphics query may be sent: GNU screen (TERM screen...) takes an APC string as
  // its status line, and passes no images through anyway.
  bool kitty_query = true;
  // kmous: the terminal reports the mouse (xterm's protocol, whose SGR form is asked for).
  bool mouse = true;
};

// The capabilities of an xterm-compatible terminal, taken for a TERM terminfo does not know.
TerminalCapabilities XtermCapabilities();
TerminalCapabilities CapabilitiesOf(const Terminfo& info);

struct TerminalVerdict {
  bool usable = false;
  // Not usable: why, for the user (TERM named, the other front ends offered). Usable: a
  // warning to show before the screen opens, or empty.
  std::string message;
  TerminalCapabilities caps;
};

// `term`: TERM's value, nullopt when it is not set. `info`: its entry, nullopt when none.
TerminalVerdict JudgeTerminal(std::optional<std::string_view> term,
                              const std::optional<Terminfo>& info);

}  // namespace qx
