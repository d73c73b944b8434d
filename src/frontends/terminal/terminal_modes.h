// The sequences the terminal front end sends at start-up and at the end, from what the
// terminal can do: the alternate screen, no wrap at the margin and the hidden cursor on the way
// in, and everything back on the way out; the queries that find the keyboard protocol,
// synchronized output and how graphics can be shown. A terminal of the VT100's generation
// gets only what it understands.
#pragma once

#include <string>

#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/frontends/terminal/frame_encoder.h>
#include <quorvantix/frontends/terminal/graphics_probe.h>
#include <quorvantix/frontends/terminal/terminal_capabilities.h>

namespace qx {

std::string EnterModes(const TerminalCapabilities& caps);
// `synchronized`: frames are wrapped in synchronized output, and one cut short must end.
std::string LeaveModes(const TerminalCapabilities& caps, bool synchronized);

// Whether the terminal is new enough to be asked more than the primary attributes (which a
// VT100 answers, and which every terminal answers last). An older one would show the
// questions it does not know as text.
bool TakesQueries(const TerminalCapabilities& caps);
// The start-up queries, the primary attributes last.
std::string StartQueries(const TerminalCapabilities& caps, GraphicsChoice graphics);

EncoderLimits LimitsOf(const TerminalCapabilities& caps);
// The colours to use: `detected` (from TERM, COLORTERM and the entry), none when the entry
// has no colours at all.
ColorMode ColoursFor(const TerminalCapabilities& caps, ColorMode detected);

}  // namespace qx
