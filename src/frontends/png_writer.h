// A small PNG encoder for the pictures of the graphics modes: an 8-bit palette image, the
// pixels compressed with zlib.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qx {

// The PNG file of a width x height picture whose pixels are indices into `palette`
// (0xRRGGBB, at most 256 entries, each pixel below its size).
std::string EncodePng(unsigned width, unsigned height, std::span<const std::uint8_t> pixels,
                      std::span<const std::uint32_t> palette);

}  // namespace qx
