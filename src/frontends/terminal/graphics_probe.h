// Asking the terminal how it can show a graphics mode's picture, and reading its answers: the
// kitty graphics protocol (a query image it answers OK to), sixel graphics (4 among the
// primary device attributes), the largest sixel image it takes (XTSMGRAPHICS), and the size
// of a cell in pixels (CSI 16 t, or the text area's size from CSI 14 t divided by the cells).
// A terminal that shows no images gets a mosaic of block characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <quorvantix/frontends/terminal/graphics_choice.h>
#include <quorvantix/frontends/terminal/key_decoder.h>
#include <quorvantix/frontends/terminal/picture_place.h>
#include <quorvantix/frontends/terminal/terminal_io.h>

namespace qx {

enum class GraphicsProtocol { kKitty, kSixel, kBlocks };
std::string_view GraphicsProtocolName(GraphicsProtocol p);

// Sent before the primary attributes query, whose answer comes last: a 1 x 1 query image of
// the kitty protocol (nothing is shown), and the cell and text area sizes.
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view kCellSizeQueries = "\x1b[16t\x1b[14t";
// The sixel geometry, now and at most: xterm drops a larger image whole.
inline constexpr std::string_view kSixelSizeQueries = "\x1b[?2;1;0S\x1b[?2;4;0S";

// The largest sixel image taken where the terminal does not say: xterm's default limit.
inline constexpr PixelSize kDefaultSixelLimit{1000, 1000};

struct GraphicsAnswers {
  bool kitty = false;                    // the query image was answered OK
  bool sixel = false;                    // the primary attributes list 4
  std::optional<CellSize> cell;          // CSI 6 ; height ; width t
  std::optional<CellSize> text_area;     // CSI 4 ; height ; width t
  std::optional<PixelSize> sixel_limit;  // CSI ? 2 ; 0 ; width ; height S, the largest given
  // Takes one answer; others are left alone.
  void Take(const TerminalReply& reply);
  // The cell's pixels: as reported, else a cell's share of the text area (as reported, else as
  // the terminal's size gives it), else nullopt.
  std::optional<CellSize> Cell(TermSize size) const;
  // The largest sixel image to send: as answered, else kDefaultSixelLimit.
  PixelSize SixelLimit() const { return sixel_limit.value_or(kDefaultSixelLimit); }
};

// What `choice` comes to on a terminal that gave `answers`: auto takes kitty, then sixel, then
// half blocks; the others are taken as asked.
GraphicsProtocol ChooseGraphics(GraphicsChoice choice, const GraphicsAnswers& answers);

// Inside tmux, the terminal outside it can be asked and sent images through tmux's
// passthrough (DCS tmux; ... ST, every ESC doubled), which tmux forwards only where its
// allow-passthrough option lets it; the answers then come back after tmux's own.
std::string ThroughTmux(std::string_view sequence);

struct GraphicsRoute {
  GraphicsProtocol protocol = GraphicsProtocol::kBlocks;
  bool through_tmux = false;  // the images go to the terminal outside tmux
  GraphicsAnswers answers;    // of the terminal that shows them
};
// How the picture goes: as tmux (or the terminal, outside tmux) shows it; else, where tmux
// was asked through (`outside` set, `outside_answered` when its primary attributes came
// back), as the terminal outside it shows it, through tmux. Images asked for by name go
// through tmux when tmux itself has not said it shows them.
GraphicsRoute RouteGraphics(GraphicsChoice choice, const GraphicsAnswers& own,
                            const std::optional<GraphicsAnswers>& outside, bool outside_answered);

}  // namespace qx
