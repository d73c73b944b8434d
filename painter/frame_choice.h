// The choice of a frame style for a marked block: the toolkit's frame types drawn as samples
// side by side.
#pragma once

#include <cstdint>
#include <optional>

namespace paint {

/// Shows the samples with `start` chosen; Left and Right or a digit choose, Enter takes, Esc
/// leaves. The frame type taken, or nothing.
std::optional<std::uint8_t> ChooseFrameType(std::uint8_t start);

}  // namespace paint
