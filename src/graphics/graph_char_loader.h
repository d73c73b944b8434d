// GraphCharLoader: the image of a small resident DOS program (.COM, loaded at offset 100h) that
// installs GraphicCharTable for other programs: a jump, the table, its two messages and 77 bytes
// of 8086 code. The toolkit carries it; the demo itself never runs it.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <span>

namespace QUORVANTIX_API qx {

inline constexpr std::size_t kLoaderTable = 0x004;
inline constexpr std::size_t kLoaderLoadedText = 0x404;
inline constexpr std::size_t kLoaderAlreadyText = 0x420;
inline constexpr std::size_t kLoaderCode = 0x444;
inline constexpr std::size_t kLoaderCodeSize = 77;
inline constexpr std::size_t kLoaderSize = kLoaderCode + kLoaderCodeSize;

std::span<const std::uint8_t, kLoaderSize> GraphCharLoader();

}  // namespace qx
