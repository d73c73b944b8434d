// A graphics mode's picture as sixel graphics, for terminals that show them (DEC's VT340 and
// its followers: xterm, foot, WezTerm, mlterm, Windows Terminal, tmux). The terminal shows
// sixel dots one for one, so the picture is scaled here to the pixels of the cells it covers;
// the colour registers are the adapter's palette.
#pragma once

#include <cstdint>
#include <string>

#include <quorvantix/platform/display_view.h>

namespace qx {

// The source pixel that the dot `out` of `out_size` dots shows, scaled from `src_size`.
inline unsigned ScaledSource(unsigned out, unsigned out_size, unsigned src_size) {
  return static_cast<unsigned>(static_cast<unsigned long long>(out) * src_size / out_size);
}

// A colour 0xRRGGBB as the percentages of red, green and blue sixel colour registers take.
struct SixelPercent {
  std::uint8_t r, g, b;
  friend bool operator==(const SixelPercent&, const SixelPercent&) = default;
};
SixelPercent ToSixelPercent(std::uint32_t rgb);

// One sixel image (DCS q ... ST) of the dot rows [first_row, end_row) of `view`'s picture
// scaled to `width` x `height` dots; the image is end_row - first_row dots high. Black while
// video is disabled.
std::string EncodeSixel(const DisplayView& view, unsigned width, unsigned height,
                        unsigned first_row, unsigned end_row);

}  // namespace qx
