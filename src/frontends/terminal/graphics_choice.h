// How the terminal front end is asked to show graphics modes (--graphics), and the names the
// command line gives the choices.
#pragma once

#include <quorvantix/export.h>

#include <optional>
#include <string_view>

namespace QUORVANTIX_API qx {

enum class GraphicsChoice { kAuto, kKitty, kSixel, kBlocks };

// "auto", "kitty", "sixel" or "blocks"; nullopt for anything else.
std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view name);

}  // namespace qx
