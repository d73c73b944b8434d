// The cell codec of window images: plain cells (character, attribute pairs) to and from the
// packed form, an AttrOffset word, a character section in which NUL, blank and the two
// horizontal line characters run with a count, and an attribute section of (attribute, count)
// pairs. Pure functions over byte spans, for the engine and for the build-time tools alike.
#pragma once

#include <quorvantix/export.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace QUORVANTIX_API qx {

/// Characters that the character section stores with a count byte.
inline constexpr bool IsRunChar(std::uint8_t ch) {
  return ch == 0x00 || ch == 0x20 || ch == 0xC4 || ch == 0xCD;
}

/// The most bytes the packed form of `cells` cells can take: the AttrOffset word, a (character,
/// 1) pair per cell when every cell is a lone run character, and an (attribute, 1) pair per cell
/// when no attribute repeats. (Counting one byte per character, 3N + 2, is not enough: a lone
/// NUL, blank or line character takes two.)
inline constexpr std::size_t PackedBound(std::size_t cells) {
  return 4 * cells + 2;
}

/// Expands packed data into cells.size() / 2 cells. Exactly that many cells are taken from each
/// section; surplus tokens, and the part of a last run beyond the cells needed, are ignored.
/// Returns false when the data cannot give them: an AttrOffset outside 2..packed.size(), or a
/// section that ends (a run's count byte included) before the cells are complete. Nothing is
/// ever read outside `packed` or written outside `cells`; on false the cells' contents are
/// unspecified.
bool ExpandCells(std::span<const std::uint8_t> packed, std::span<std::uint8_t> cells);

/// Packs cells.size() / 2 cells into `out` and returns the packed length, AttrOffset included.
/// Returns nothing when `out` is too small for the result (never more than PackedBound bytes are
/// needed); nothing is ever written outside `out`.
std::optional<std::size_t> PackCells(std::span<const std::uint8_t> cells,
                                     std::span<std::uint8_t> out);

}  // namespace qx
