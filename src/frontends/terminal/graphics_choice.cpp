/*
 * Maps a command-line name to its graphics choice by exact match, so a name in capitals gives
 * nullopt.
 */
#include <quorvantix/frontends/terminal/graphics_choice.h>

namespace qx {

std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view name) {
  if (name == "auto") return GraphicsChoice::kAuto;
  if (name == "kitty") return GraphicsChoice::kKitty;
  if (name == "sixel") return GraphicsChoice::kSixel;
  if (name == "blocks") return GraphicsChoice::kBlocks;
  return std::nullopt;
}

}  // namespace qx
