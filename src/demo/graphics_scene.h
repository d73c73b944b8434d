// The graphics scene: the maker's name in the Gothic font, scattered pixels and a text window
// on a BGI graphics screen chosen from the display adapter, or the same window in text mode on
// adapters without a suitable graphics mode.
#pragma once

#include <cstdint>

namespace qx {

void GraphicsScene();
// Random(n), 0..n - 1, for n > 0; 0 otherwise.
std::uint16_t RandomBelow(std::int32_t n);
// 10,000 pixels at random places 0..max_x - 1, 0..max_y - 1 in random colours 0..colors - 1.
void RandomPixels(int max_x, int max_y, int colors);

}  // namespace qx
