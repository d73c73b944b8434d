// The page's GIF of the run: the recorder's GIF file (gif_file.h) kept in memory, its own LZW
// coder in place of giflib, which the web build lacks. The page downloads the GIF so far.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

// The GIF written so far by the last GIF file made, finished as a whole file (the images that
// came, then the trailer); empty when there is none.
std::vector<std::uint8_t> WebGifSoFar();

}  // namespace qx
