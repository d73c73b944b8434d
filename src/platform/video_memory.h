// Where the display adapters' memory sits in the address space, and how the equipment word says
// which kind of display is active.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

// Segments: EGA/VGA graphics memory, the monochrome text buffer (MDA, Hercules, EGA on a
// monochrome display) and the colour text buffer (CGA, and EGA/VGA text).
inline constexpr std::uint16_t kGraphicsSegment = 0xA000;
inline constexpr std::uint16_t kMonoTextSegment = 0xB000;
inline constexpr std::uint16_t kColourTextSegment = 0xB800;

// The same places as linear addresses, and the end of the video memory window.
inline constexpr std::uint32_t kGraphicsStart = std::uint32_t{kGraphicsSegment} << 4;
inline constexpr std::uint32_t kMonoTextStart = std::uint32_t{kMonoTextSegment} << 4;
inline constexpr std::uint32_t kColourTextStart = std::uint32_t{kColourTextSegment} << 4;
inline constexpr std::uint32_t kVideoMemoryEnd = 0xC0000;

// A Hercules card's two graphics pages: the first over the monochrome text buffer, the second
// where a colour card's text would be.
inline constexpr std::uint32_t kHerculesPage0 = kMonoTextStart;
inline constexpr std::uint32_t kHerculesPage1 = kColourTextStart;

// Bits 4-5 of the equipment word: the initial video mode. 10b is 80 x 25 colour, 11b is
// 80 x 25 monochrome.
inline constexpr std::uint16_t kEquipmentVideoBits = 0x0030;
inline constexpr std::uint16_t kEquipmentColour80 = 0x0020;
inline constexpr std::uint16_t kEquipmentMono = 0x0030;

constexpr bool EquipmentSaysMono(std::uint16_t equipment) {
  return (equipment & kEquipmentVideoBits) == kEquipmentMono;
}

}  // namespace qx
