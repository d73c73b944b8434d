// The fast reader of packed cells, for processors with AVX2: the codec's ExpandCells hands it
// every image it can take and reads the rest one cell at a time.
#pragma once

#include <quorvantix/export.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace QUORVANTIX_API qx {

/// The most cells the fast reader takes at once.
inline constexpr std::size_t kAvx2MaxCells = 4096;

/// Whether this processor runs the fast reader (AVX2 with BMI1, BMI2 and POPCNT, on x86-64).
bool Avx2Expands();

/// ExpandCells of n cells (1 to kAvx2MaxCells) into out[0, 2n), with `attr_offset` already
/// checked to lie in 2..packed.size(). The same result as reading cell by cell; nothing is read
/// outside `packed` or written outside the 2n bytes.
bool ExpandCellsAvx2(std::span<const std::uint8_t> packed, std::size_t attr_offset, std::size_t n,
                     std::uint8_t* out);

}  // namespace qx
