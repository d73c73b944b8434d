// A small sixel decoder for the tests: what a sixel terminal would show of one DCS q ... ST
// image, as colour register numbers and the registers' colours (in the percentages sent).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/terminal/sixel_encoder.h"

namespace qx::test {

struct SixelImage {
  unsigned width = 0, height = 0;  // the raster attributes, grown by dots drawn beyond them
  std::vector<int> dots;           // register numbers row by row; -1: not drawn
  std::array<SixelPercent, 256> registers{};
  int At(unsigned x, unsigned y) const { return dots[std::size_t{y} * width + x]; }
};

// Decodes the first sixel image in `bytes`; nullopt when there is none or it is cut short.
std::optional<SixelImage> DecodeSixel(std::string_view bytes);

}  // namespace qx::test
