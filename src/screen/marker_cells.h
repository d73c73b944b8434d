// The two marker cells of window images. A transparent cell leaves the screen cell beneath it
// alone; a shadow cell keeps the character beneath and gives it ShadowAttr. Both carry the
// marker attribute, which no colour remapping changes.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

inline constexpr std::uint8_t kTransparentChar = 0xB0;
inline constexpr std::uint8_t kShadowChar = 0xDB;
inline constexpr std::uint8_t kMarkerAttr = 0x65;

/// The same cells as words, character in the low byte.
inline constexpr std::uint16_t kTransparentCell = kMarkerAttr << 8 | kTransparentChar;
inline constexpr std::uint16_t kShadowCell = kMarkerAttr << 8 | kShadowChar;

constexpr bool IsTransparentCell(std::uint8_t ch, std::uint8_t attr) {
  return ch == kTransparentChar && attr == kMarkerAttr;
}

constexpr bool IsShadowCell(std::uint8_t ch, std::uint8_t attr) {
  return ch == kShadowChar && attr == kMarkerAttr;
}

}  // namespace qx
