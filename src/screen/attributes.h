// Attribute bytes from colour pairs and back: background in the high nibble (8-15 set bit 7),
// foreground in the low nibble.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

constexpr std::uint8_t MakeAttr(std::int16_t fg, std::int16_t bg) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(bg) * 16u +
                                   (static_cast<std::uint16_t>(fg) & 0x0Fu));
}
/// The same as a procedure with a result variable, as callers that set a global use it.
void MakeAttr(std::int16_t fg, std::int16_t bg, std::uint8_t& attr);
/// Bg := attr div 16, then Fg := attr AND 0Fh (one variable passed twice ends up as Fg).
void SplitAttr(std::int16_t& fg, std::int16_t& bg, std::uint8_t attr);

}  // namespace qx
