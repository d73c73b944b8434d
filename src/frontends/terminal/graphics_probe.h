// Asking the terminal how it can show a graphics mode's picture, and reading its answers: the
// kitty graphics protocol (a query image it answers OK to), sixel graphics (4 among the
// primary device attributes), and the size of a cell in pixels (CSI 16 t, or the text area's
// size from CSI 14 t divided by the cells). A terminal that shows no images gets half blocks.
#pragma once

#include <optional>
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

struct GraphicsAnswers {
  bool kitty = false;                 // the query image was answered OK
  bool sixel = false;                 // the primary attributes list 4
  std::optional<CellSize> cell;       // CSI 6 ; height ; width t
  std::optional<CellSize> text_area;  // CSI 4 ; height ; width t
  // Takes one answer; others are left alone.
  void Take(const TerminalReply& reply);
  // The cell's pixels: as reported, else a cell's share of the text area (as reported, else as
  // the terminal's size gives it), else nullopt.
  std::optional<CellSize> Cell(TermSize size) const;
};

// What `choice` comes to on a terminal that gave `answers`: auto takes kitty, then sixel, then
// half blocks; the others are taken as asked.
GraphicsProtocol ChooseGraphics(GraphicsChoice choice, const GraphicsAnswers& answers);

}  // namespace qx
