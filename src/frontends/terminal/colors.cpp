/*
 * Translates PC colour numbers to RGB, ANSI numbers and 256-colour entries, and finds the closest
 * entry for an arbitrary RGB value. Both nearest-colour searches run through one template with a
 * different range and colour function, and the sixteen PC results are kept in a table after the
 * first use. The rest parses and names colour modes and builds the sequence that loads the
 * palette.
 */
#include <quorvantix/frontends/terminal/colors.h>

#include <array>
#include <cstdio>

#include <quorvantix/platform/pc_palette.h>

namespace qx {

namespace {

constexpr std::array<std::uint8_t, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The number first..end-1 whose colour (`color_of`) is nearest `c`.
template <typename ColorOf>
std::uint8_t Nearest(Rgb c, int first, int end, ColorOf color_of) {
  // The starting distance lies above the largest possible one, 3 * 255 * 255 = 195075; on a tie
  // the lower number stays.
  int best = first, best_d = 1 << 30;
  for (int i = first; i < end; ++i) {
    const int d = Distance(c, color_of(static_cast<std::uint8_t>(i)));
    if (d < best_d) best_d = d, best = i;
  }
  return static_cast<std::uint8_t>(best);
}

// The position of a name is its ColorMode value, so the two have to keep the same order.
constexpr std::array<std::string_view, 5> kModeNames{"truecolor", "256", "16", "terminal", "none"};

}  // namespace

Rgb PcRgb(std::uint8_t pc) {
  const std::uint32_t c = PcColor(pc);
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c)};
}

std::uint8_t AnsiIndex(std::uint8_t pc) {
  // Swaps bits 0 and 2 and keeps green and bright: PC 12 (bright red) becomes 8 + 1 = 9.
  return static_cast<std::uint8_t>((pc & 1 ? 4 : 0) | (pc & 2) | (pc & 4 ? 1 : 0) | (pc & 8));
}

Rgb Rgb256(std::uint8_t index) {
  if (index >= 232) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {v, v, v};
  }
  // Needs an index of 16 or above. For 196, i is 180, which gives steps 5, 0, 0 and the colour
  // 255, 0, 0.
  const int i = index - 16;
  return {kCubeLevels[(i / 36) % 6], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
}

std::uint8_t Nearest256(Rgb c) {
  return Nearest(c, 16, 256, Rgb256);
}

std::uint8_t NearestPc(Rgb c) {
  return Nearest(c, 0, 16, PcRgb);
}

std::uint8_t Index256(std::uint8_t pc) {
  static const std::array<std::uint8_t, 16> table = [] {
    std::array<std::uint8_t, 16> t{};
    for (std::uint8_t c = 0; c < 16; ++c) t[c] = Nearest256(PcRgb(c));
    return t;
  }();
  return table[pc & 15];
}

ColorChoice ParseColorChoice(std::string_view name) {
  if (name == "auto") return {};
  for (std::size_t i = 0; i < kModeNames.size(); ++i) {
    if (name == kModeNames[i]) return {static_cast<ColorMode>(i)};
  }
  return {std::nullopt, false};
}

std::string_view ColorModeName(ColorMode mode) {
  return kModeNames[static_cast<std::size_t>(mode)];
}

std::string LoadPcPaletteSequence() {
  std::string s;
  for (std::uint8_t pc = 0; pc < 16; ++pc) {
    const Rgb c = PcRgb(pc);
    char buf[48];
    // The slot is the ANSI number while the colour is the PC's: PC 1, blue, goes into slot 4.
    std::snprintf(buf, sizeof buf, "\x1b]4;%u;rgb:%02x/%02x/%02x\x1b\\", AnsiIndex(pc), c.r, c.g,
                  c.b);
    s += buf;
  }
  return s;
}

}  // namespace qx
