#include <quorvantix/frontends/terminal/terminal_modes.h>

namespace qx {

std::string EnterModes(const TerminalCapabilities& caps) {
  std::string s;
  if (caps.alternate_screen) s += "\x1b[?1049h";
  s += "\x1b[?7l";                               // no wrap at the right margin
  if (caps.cursor_visibility) s += "\x1b[?25l";  // no cursor until the PC's is placed
  return s;
}

std::string LeaveModes(const TerminalCapabilities& caps, bool synchronized) {
  std::string s;
  if (synchronized) s += "\x1b[?2026l";  // a frame cut short ends
  s += "\x1b[0m\x1b[?7h";
  if (caps.cursor_shape) s += "\x1b[0 q";  // the terminal's own cursor shape
  if (caps.cursor_visibility) s += "\x1b[?25h";
  if (caps.alternate_screen) s += "\x1b[?1049l";
  return s;
}

bool TakesQueries(const TerminalCapabilities& caps) {
  return caps.colors > 0 || caps.alternate_screen;
}

std::string StartQueries(const TerminalCapabilities& caps, GraphicsChoice graphics) {
  std::string s;
  if (TakesQueries(caps)) {
    s += "\x1b[?u";       // kitty keyboard protocol flags
    s += "\x1b[?2026$p";  // synchronized output
    // Every terminal that shows images has the alternate screen; the Linux console, which has
    // not, is not asked in sequences it might not know.
    if (graphics != GraphicsChoice::kBlocks && caps.alternate_screen) {
      if (caps.kitty_query) s += kKittyQuery;
      s += kCellSizeQueries;
    }
  }
  s += "\x1b[c";  // primary attributes: every terminal answers, and answers last
  return s;
}

EncoderLimits LimitsOf(const TerminalCapabilities& caps) {
  return {caps.column_address, caps.cursor_visibility, caps.cursor_shape};
}

ColorMode ColoursFor(const TerminalCapabilities& caps, ColorMode detected) {
  return caps.colors == 0 ? ColorMode::kNone : detected;
}

}  // namespace qx
