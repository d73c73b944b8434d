// Reading back the PNG files the screen dumps write: exactly the kind EncodePng makes (palette
// images of 1, 2, 4 or 8 bits a pixel, filter 0), with every chunk's CRC checked.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qx::test {

// Turns a PNG back into its palette and one palette index per pixel, row by row from the top.
// ReadPng loads a file and hands its bytes to DecodePng, which walks the chunks, then inflates the
// collected image data and unpacks it. Mismatches are recorded as non-fatal test failures, so
// decoding carries on after one.
struct DecodedPng {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> pixels;
};

// The casts through uint8_t keep bytes of 0x80 and above from sign-extending; `at + 3` must lie
// inside `s`.
inline std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(s[at])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(s[at + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(s[at + 2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(s[at + 3])};
}

inline DecodedPng DecodePng(const std::string& png) {
  DecodedPng d;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  std::string idat;
  unsigned depth = 8;
  // Twelve bytes is the smallest chunk: length, type and CRC around no data.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t len = Be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, len);
    // The CRC covers type and data but not the length field.
    const std::string body = png.substr(at + 4, 4 + len);
    EXPECT_EQ(Be32(png, at + 8 + len),
              crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())))
        << type;
    if (type == "IHDR") {
      d.width = Be32(data, 0);
      d.height = Be32(data, 4);
      depth = static_cast<std::uint8_t>(data[8]);
      EXPECT_TRUE(depth == 1 || depth == 2 || depth == 4 || depth == 8) << depth;
      // The explicit length 4 keeps the zero bytes in the expected string.
      EXPECT_EQ(data.substr(9, 4), std::string("\x03\x00\x00\x00", 4));
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
        d.palette.push_back((std::uint32_t{static_cast<std::uint8_t>(data[i])} << 16) |
                            (std::uint32_t{static_cast<std::uint8_t>(data[i + 1])} << 8) |
                            static_cast<std::uint8_t>(data[i + 2]));
      }
    } else if (type == "IDAT") {
      // Consecutive IDAT chunks are pieces of one zlib stream, so they are joined before
      // inflating.
      idat += data;
    }
    at += 12 + len;
  }
  // Rows are padded to whole bytes: width 10 at depth 1 gives 1 + 17 / 8 = 3.
  const std::size_t stride = 1 + (std::size_t{d.width} * depth + 7) / 8;  // filter byte, row
  std::vector<Bytef> raw(stride * d.height);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()),
                       static_cast<uLong>(idat.size())),
            Z_OK);
  EXPECT_EQ(size, raw.size());
  for (std::size_t y = 0; y < d.height; ++y) {
    const Bytef* row = raw.data() + y * stride;
    EXPECT_EQ(row[0], 0);
    for (std::size_t x = 0; x < d.width; ++x) {
      const std::size_t bit = x * depth;
      const unsigned byte = row[1 + bit / 8];
      // The leftmost pixel sits in the highest bits: at depth 2, x = 1 shifts by 8 - 2 - 2 = 4 and
      // masks with 3.
      d.pixels.push_back(
          static_cast<std::uint8_t>((byte >> (8 - depth - bit % 8)) & ((1u << depth) - 1)));
    }
  }
  // Every pixel names a colour of the palette.
  if (!d.pixels.empty()) {
    EXPECT_LT(*std::max_element(d.pixels.begin(), d.pixels.end()), d.palette.size());
  }
  return d;
}

inline DecodedPng ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return DecodePng(s.str());
}

}  // namespace qx::test
