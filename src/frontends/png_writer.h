// A small PNG encoder for palette pictures: the graphics modes' pictures and the raster of the
// screen. Rows are packed at the smallest bit depth the palette needs and compressed with the
// fast picture deflate (picture_deflate.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The PNG file of a width x height picture whose pixels are indices into `palette`
// (0xRRGGBB, at most 256 entries, each pixel below its size).
std::string EncodePng(unsigned width, unsigned height, std::span<const std::uint8_t> pixels,
                      std::span<const std::uint32_t> palette);

// The bits a pixel takes in a picture of `colours` palette entries: 1, 2, 4 or 8.
unsigned PngBitDepth(std::size_t colours);

// Appends a row as the PNG compresses it: filter byte 0 (none), then `indices` packed
// `bit_depth` bits each, the leftmost in the top bits of a byte.
void AppendPngRow(std::span<const std::uint8_t> indices, unsigned bit_depth,
                  std::vector<std::uint8_t>& raw);

// The bytes a row of `width` pixels takes, its filter byte included.
std::size_t PngRowBytes(unsigned width, unsigned bit_depth);

// The PNG file of a palette picture whose compressed rows are `zlib_stream`.
std::string PngFile(unsigned width, unsigned height, unsigned bit_depth,
                    std::span<const std::uint32_t> palette, std::string_view zlib_stream);

}  // namespace qx
