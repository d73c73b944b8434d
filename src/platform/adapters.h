// The display adapters the machine can have, as a table of what each one answers: equipment
// bits, BIOS bytes, EGA/VGA BIOS functions, where its CRT controller sits and what it can show.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qx {

enum class AdapterKind { kVga, kEga, kEgaStd, kEgaMono, kCga, kMda, kHercules };

struct AdapterTraits {
  AdapterKind kind;
  std::string_view name;
  std::string_view description;
  bool mono;                  // monochrome display: equipment bits 11b, mode 7, B000h, CRTC at 3B4h
  bool ega_bios;              // has an EGA/VGA BIOS (BIOS byte 87h non-zero, INT 10h AH=12h)
  bool vga;                   // answers INT 10h AX=1C00h
  std::uint8_t ega_info;      // BIOS byte 87h when active (0 without an EGA BIOS)
  std::uint8_t ega_switches;  // BIOS byte 88h, low nibble: switch settings
  bool rows43;                // 43-line text mode available
  bool rows50;                // 50-line text mode available
  bool blink_by_mode_control;  // bit 5 of the mode-control register selects blink (CGA/MDA)
  bool light_pen;              // Hercules light-pen latch ports 3B9h/3BBh
  std::uint16_t scan_lines;    // text scan lines (a VGA starts with 400; it can choose 200, 350)
  std::uint8_t frame_rate;     // vertical frames a second in the text modes
};

const AdapterTraits& Traits(AdapterKind kind);
std::optional<AdapterKind> ParseAdapter(std::string_view name);
// All adapter names, separated by ", " (for help and error texts).
std::string_view AdapterNames();

inline constexpr std::uint16_t kColorCrtc = 0x3D4;
inline constexpr std::uint16_t kMonoCrtc = 0x3B4;
inline std::uint16_t CrtcBase(const AdapterTraits& t) {
  return t.mono ? kMonoCrtc : kColorCrtc;
}

}  // namespace qx
