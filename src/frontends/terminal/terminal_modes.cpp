#include <quorvantix/frontends/terminal/terminal_modes.h>

#include <quorvantix/frontends/terminal/screen_compose.h>

namespace qx {

std::string EnterModes(const TerminalCapabilities& caps) {
  std::string s;
  if (caps.alternate_screen) s += "\x1b[?1049h";
  s += "\x1b[?7l";                               // no wrap at the right margin
  if (caps.cursor_visibility) s += "\x1b[?25l";  // no cursor until the PC's is placed
  if (caps.bracketed_paste) s += "\x1b[?2004h";  // a paste told from typing: typed whole
  if (!caps.utf8) s += caps.line_drawing_on;
  return s;
}

std::string LeaveModes(const TerminalCapabilities& caps, bool synchronized) {
  std::string s;
  if (synchronized) s += "\x1b[?2026l";  // a frame cut short ends
  if (caps.bracketed_paste) s += "\x1b[?2004l";
  s += "\x1b[0m\x1b[?7h";
  if (caps.cursor_shape) s += "\x1b[0 q";  // the terminal's own cursor shape
  if (caps.cursor_visibility) s += "\x1b[?25h";
  if (caps.alternate_screen) s += "\x1b[?1049l";
  return s;
}

namespace {

bool WantsImages(GraphicsChoice graphics) {
  return graphics == GraphicsChoice::kAuto || graphics == GraphicsChoice::kKitty ||
         graphics == GraphicsChoice::kSixel;
}

}  // namespace

bool AsksThroughTmux(const TerminalCapabilities& caps, GraphicsChoice graphics) {
  return caps.in_tmux && WantsImages(graphics) && TakesQueries(caps);
}

std::string TmuxQueries(const TerminalCapabilities& caps, GraphicsChoice graphics) {
  if (!AsksThroughTmux(caps, graphics)) return "";
  return ThroughTmux(std::string(kKittyQuery) + std::string(kCellSizeQueries) +
                     std::string(kSixelSizeQueries) + "\x1b[c");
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
    if (WantsImages(graphics) && caps.alternate_screen) {
      if (caps.kitty_query) s += kKittyQuery;
      s += kCellSizeQueries;
      s += kSixelSizeQueries;
    }
  }
  s += "\x1b[c";  // primary attributes: every terminal answers, and answers last
  return s;
}

EncoderLimits LimitsOf(const TerminalCapabilities& caps) {
  return {caps.column_address, caps.cursor_visibility, caps.cursor_shape,
          caps.utf8 ? TextCharset() : TextCharset(caps.line_drawing)};
}

MosaicLook LookWithoutImages(GraphicsChoice graphics, const TerminalCapabilities& caps) {
  MosaicLook look;
  switch (graphics) {
    case GraphicsChoice::kQuadrants:
      look.mosaic = Mosaic::kQuadrants;
      break;
    case GraphicsChoice::kSextants:
      look.mosaic = Mosaic::kSextants;
      break;
    case GraphicsChoice::kAuto:
      look.mosaic = caps.alternate_screen ? Mosaic::kQuadrants : Mosaic::kHalfBlocks;
      look.notice = LowResolutionNotice();
      break;
    case GraphicsChoice::kBlocks:
    case GraphicsChoice::kKitty:
    case GraphicsChoice::kSixel:
      break;
  }
  if (!caps.utf8) look.mosaic = Mosaic::kSpaces;  // no block characters in ASCII
  return look;
}

ColorMode ColoursFor(const TerminalCapabilities& caps, ColorMode detected) {
  return caps.colors == 0 ? ColorMode::kNone : detected;
}

}  // namespace qx
