// The PC's sixteen colours and the ways a terminal can show them: 24-bit colour (the exact
// palette), the 256-colour cube, or the sixteen ANSI colours (loaded with the PC palette, or
// left as the terminal's own), or none at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <quorvantix/frontends/color_mode.h>

namespace qx {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A PC colour 0..15 (bit 0 blue, 1 green, 2 red, 3 bright).
Rgb PcRgb(std::uint8_t pc);
// The ANSI colour number 0..15 (bit 0 red, 1 green, 2 blue, 3 bright) of a PC colour.
std::uint8_t AnsiIndex(std::uint8_t pc);
// The 256-colour palette entry (16..255) nearest a PC colour.
std::uint8_t Index256(std::uint8_t pc);
// The 256-colour palette entry (16..255) and the PC colour nearest any colour.
std::uint8_t Nearest256(Rgb c);
std::uint8_t NearestPc(Rgb c);
// The RGB value of a 256-colour palette entry 16..255.
Rgb Rgb256(std::uint8_t index);

// "auto" gives nullopt (detect), the others their mode; an unknown name an error.
struct ColorChoice {
  std::optional<ColorMode> mode;
  bool ok = true;
};
ColorChoice ParseColorChoice(std::string_view name);
std::string_view ColorModeName(ColorMode mode);

// The OSC 4 sequence that loads the PC palette into the sixteen ANSI colours, and the one
// that gives the terminal its own back.
std::string LoadPcPaletteSequence();
inline constexpr std::string_view kResetPaletteSequence = "\x1b]104\x1b\\";

}  // namespace qx
