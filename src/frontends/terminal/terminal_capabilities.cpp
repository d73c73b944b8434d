/*
 * Decides from TERM and its terminfo entry whether the terminal can be drawn on and which of its
 * features may be used. JudgeTerminal returns early on each refusal, leaving the verdict unusable
 * with a message for the user. An entry with an ANSI cursor address goes on to CapabilitiesOf,
 * while a TERM without an entry takes the defaults from XtermCapabilities.
 */
#include <quorvantix/frontends/terminal/terminal_capabilities.h>

#include <quorvantix/platform/printable_text.h>

namespace qx {

namespace {

// Messages are cut at 200 characters: these say what is needed in fewer.
constexpr std::string_view kOtherFrontEnds =
    "use a terminal that can (with TERM set to its name), --frontend window or --frontend "
    "headless";

// The ANSI cursor address, CSI row ; col H, which the front end writes (padding aside).
bool AnsiCursorAddress(std::string_view cup) {
  // In terminfo %i makes the parameters count from 1, as CSI H needs; a string such as ESC [ %i
  // %p1%d ; %p2%d H passes all three tests.
  return cup.starts_with("\x1b[") && cup.find("%i") != std::string_view::npos &&
         cup.find('H') != std::string_view::npos;
}

}  // namespace

TerminalCapabilities XtermCapabilities() {
  return {};
}

TerminalCapabilities CapabilitiesOf(const Terminfo& info) {
  TerminalCapabilities c;
  // Both strings must be there, since a mode that is entered must also be left again.
  c.alternate_screen = info.String(ti::kEnterCaMode) && info.String(ti::kExitCaMode);
  c.cursor_visibility = info.String(ti::kCursorInvisible) && info.String(ti::kCursorNormal);
  c.cursor_shape = info.ExtString("Ss").has_value();
  // Without a set-foreground string the entry's colour count is ignored and 0 stands for no
  // colours; with the string but no count, 8 is taken.
  c.colors = info.String(ti::kSetAForeground) ? info.Number(ti::kMaxColors).value_or(8) : 0;
  c.direct_color = info.HasExtended("Tc") || info.HasExtended("RGB") || c.colors >= (1 << 24);
  c.synchronized = info.HasExtended("Sync");
  c.bold = info.String(ti::kEnterBold).has_value();
  c.underline = info.String(ti::kEnterUnderline).has_value();
  c.reverse = info.String(ti::kEnterReverse).has_value();
  c.blink = info.String(ti::kEnterBlink).has_value();
  c.column_address = info.String(ti::kColumnAddress).has_value();
  c.mouse = info.String(ti::kKeyMouse).has_value();
  return c;
}

TerminalVerdict JudgeTerminal(std::optional<std::string_view> term,
                              const std::optional<Terminfo>& info) {
  TerminalVerdict v;
  if (!term || term->empty()) {
    v.message =
        "cannot draw in this terminal: TERM is not set, so nothing says how to move its "
        "cursor; " +
        std::string(kOtherFrontEnds);
    return v;
  }
  const std::string name = "TERM=" + Printable(*term);
  if (!info) {
    v.usable = true;
    v.caps = XtermCapabilities();
    v.message = name + " is not in the terminfo database; taking it as xterm-compatible";
    return v;
  }
  const auto cup = info->String(ti::kCursorAddress);
  if (!cup) {
    v.message = "cannot draw in this terminal: " + name + " cannot move the cursor; " +
                std::string(kOtherFrontEnds);
    return v;
  }
  if (!AnsiCursorAddress(*cup)) {
    v.message = "cannot draw in this terminal: " + name +
                " moves the cursor otherwise than by ANSI sequences; " +
                std::string(kOtherFrontEnds);
    return v;
  }
  v.usable = true;
  v.caps = CapabilitiesOf(*info);
  // The prefix test also covers longer names such as screen-256color.
  v.caps.kitty_query = !term->starts_with("screen");
  return v;
}

}  // namespace qx
