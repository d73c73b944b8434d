// The display adapters the machine can have, as a table of what each one answers: equipment
// bits, BIOS bytes, EGA/VGA BIOS functions, where its CRT controller sits and what it can show.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/platform/ports.h>

namespace QUORVANTIX_API qx {

enum class AdapterKind { kVga, kEga, kEgaStd, kEgaMono, kCga, kMda, kHercules };

/// A row of the table names every fact that is not false or 0.
struct AdapterTraits {
  AdapterKind kind;
  std::string_view name;
  std::string_view description;
  /// Monochrome display: equipment bits 11b, mode 7, B000h, CRTC at 3B4h.
  bool mono = false;
  /// Has an EGA/VGA BIOS (BIOS byte 87h non-zero, INT 10h AH=12h).
  bool ega_bios = false;
  /// Answers INT 10h AX=1C00h.
  bool vga = false;
  /// BIOS byte 87h when active (0 without an EGA BIOS).
  std::uint8_t ega_info = 0;
  /// BIOS byte 88h, low nibble: switch settings.
  std::uint8_t ega_switches = 0;
  /// 43- and 50-line text modes available.
  bool rows43 = false;
  bool rows50 = false;
  /// Bit 5 of the mode-control register selects blink (CGA/MDA/Hercules).
  bool blink_by_mode_control = false;
  /// A Hercules card: the light-pen latch (3B9h/3BBh), the configuration switch (3BFh) and the
  /// 720 x 348 graphics mode.
  bool hercules = false;
  /// Text scan lines (a VGA starts with 400; it can choose 200, 350).
  std::uint16_t scan_lines = 0;
  /// Vertical frames a second in the text modes.
  std::uint8_t frame_rate = 0;
};

const AdapterTraits& Traits(AdapterKind kind);
std::optional<AdapterKind> ParseAdapter(std::string_view name);
/// All adapter names, separated by ", " (for help and error texts).
std::string_view AdapterNames();

/// The CRT controller's index port: the monochrome or the colour one.
inline std::uint16_t CrtcBase(const AdapterTraits& t) {
  return t.mono ? kCrtIndexMono : kCrtIndexColour;
}

}  // namespace qx
