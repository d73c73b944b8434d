// The windowed menu's sort of the caller's records, in place.
#pragma once

#include <quorvantix/export.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace QUORVANTIX_API qx {

/// Shell sort, ascending, of `records` taken as records of `item_size` bytes: each gap is half
/// the last, and passes at a gap repeat until one makes no swap. Records compare as unsigned
/// bytes over their first `key_bytes` bytes (at most the whole record); equal records are not
/// swapped.
void SortMenuRecords(std::span<std::uint8_t> records, std::size_t item_size, std::size_t key_bytes);

}  // namespace qx
