// Where a cell lies in a text page as the toolkit addresses it: rows of 80 cells of two bytes
// (character, then attribute), whatever number of columns the mode shows.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

inline constexpr int kScreenRowBytes = 160;

/// The byte offset of cell (col, row), both counted from 1, from the start of the page.
constexpr std::uint16_t CellOffset(int col, int row) {
  return static_cast<std::uint16_t>((row - 1) * kScreenRowBytes + (col - 1) * 2);
}

}  // namespace qx
