/*
 * Terminal replies are folded one at a time into a record of what is known, and a drawing method
 * and a cell size are then worked out from it. Take only sets fields and never clears them, so
 * replies may come in any order and a missing one leaves its default. ChooseGraphics and Cell just
 * read the record, so with no replies in, an automatic choice gives half blocks and the cell size
 * rests on the TermSize passed in.
 */
#include <quorvantix/frontends/terminal/graphics_probe.h>

#include <algorithm>

namespace qx {

std::string_view GraphicsProtocolName(GraphicsProtocol p) {
  switch (p) {
    case GraphicsProtocol::kKitty:
      return "kitty";
    case GraphicsProtocol::kSixel:
      return "sixel";
    case GraphicsProtocol::kBlocks:
      break;
  }
  return "blocks";
}

void GraphicsAnswers::Take(const TerminalReply& reply) {
  switch (reply.kind) {
    case ReplyKind::kGraphics: {
      // i=31;OK for the query image; anything else after the ; is an error's name.
      const auto semi = reply.text.find(';');
      if (semi == std::string::npos) break;
      const std::string_view keys = std::string_view(reply.text).substr(0, semi);
      if (keys.find("i=31") != std::string_view::npos && reply.text.substr(semi + 1) == "OK")
        kitty = true;
      break;
    }
    case ReplyKind::kPrimaryAttributes:
      // The first parameter is the terminal's class; the others are what it has.
      if (reply.params.size() > 1 &&
          std::find(reply.params.begin() + 1, reply.params.end(), 4) != reply.params.end())
        sixel = true;
      break;
    case ReplyKind::kWindowReport:
      // A zero or an empty parameter (-1) is refused here, which also keeps the casts to unsigned
      // from wrapping.
      if (reply.params.size() >= 3 && reply.params[1] > 0 && reply.params[2] > 0) {
        // The report puts height before width, so the two are swapped: 6;32;16 becomes a cell 16
        // wide and 32 high.
        const CellSize s{static_cast<unsigned>(reply.params[2]),
                         static_cast<unsigned>(reply.params[1])};
        if (reply.params[0] == 6) cell = s;
        if (reply.params[0] == 4) text_area = s;
      }
      break;
    default:
      break;
  }
}

std::optional<CellSize> GraphicsAnswers::Cell(TermSize size) const {
  if (cell) return cell;
  if (size.cols == 0 || size.rows == 0) return std::nullopt;
  CellSize area = text_area.value_or(CellSize{size.pixel_width, size.pixel_height});
  // At least one pixel per cell each way, so neither quotient is 0: 1280 x 800 over 80 x 25 cells
  // gives 16 x 32.
  if (area.width >= size.cols && area.height >= size.rows)
    return CellSize{area.width / size.cols, area.height / size.rows};
  return std::nullopt;
}

GraphicsProtocol ChooseGraphics(GraphicsChoice choice, const GraphicsAnswers& answers) {
  switch (choice) {
    case GraphicsChoice::kKitty:
      return GraphicsProtocol::kKitty;
    case GraphicsChoice::kSixel:
      return GraphicsProtocol::kSixel;
    case GraphicsChoice::kBlocks:
      return GraphicsProtocol::kBlocks;
    case GraphicsChoice::kAuto:
      break;
  }
  if (answers.kitty) return GraphicsProtocol::kKitty;
  if (answers.sixel) return GraphicsProtocol::kSixel;
  return GraphicsProtocol::kBlocks;
}

}  // namespace qx
