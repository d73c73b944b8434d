// Reading back the PNG files the screen dumps write: exactly the kind EncodePng makes (8-bit
// palette images, filter 0), with every chunk's CRC checked.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qx::test {

struct DecodedPng {
  unsigned width = 0, height = 0;
  // Colours as 0xRRGGBB, in PLTE order.
  std::vector<std::uint32_t> palette;
  // Palette indexes, one byte each, rows top to bottom without their filter bytes: (x, y) is at y
  // * width + x.
  std::vector<std::uint8_t> pixels;
};

// Each char goes through uint8_t first, so that a byte of 0x80 or more isn't sign-extended over
// the higher ones. The caller sees to it that four bytes remain at `at`.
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
  // Past the 8-byte signature, a chunk takes at least 12 bytes: length, type and CRC of 4 each
  // around its data.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t len = Be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, len);
    // The CRC covers the type and the data but not the length.
    const std::string body = png.substr(at + 4, 4 + len);
    EXPECT_EQ(Be32(png, at + 8 + len),
              crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())))
        << type;
    if (type == "IHDR") {
      d.width = Be32(data, 0);
      d.height = Be32(data, 4);
      // Depth 8, colour type 3 (palette), then compression, filter method and interlace all 0. The
      // explicit 5 keeps the NULs in the string.
      EXPECT_EQ(data.substr(8, 5), std::string("\x08\x03\x00\x00\x00", 5));
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
        d.palette.push_back((std::uint32_t{static_cast<std::uint8_t>(data[i])} << 16) |
                            (std::uint32_t{static_cast<std::uint8_t>(data[i + 1])} << 8) |
                            static_cast<std::uint8_t>(data[i + 2]));
      }
    } else if (type == "IDAT") {
      // The IDAT chunks together hold one zlib stream, so it is inflated only once all are joined.
      idat += data;
    }
    at += 12 + len;
  }
  std::vector<Bytef> raw((std::size_t{d.width} + 1) * d.height);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()),
                       static_cast<uLong>(idat.size())),
            Z_OK);
  // uncompress sets `size` to the bytes it produced; a stream too short for the rows shows up
  // here. A 640x400 image needs 641 * 400 = 256400.
  EXPECT_EQ(size, raw.size());
  const std::size_t stride = std::size_t{d.width} + 1;  // the filter byte, then the row
  for (std::size_t y = 0; y < d.height; ++y) {
    const auto row = raw.begin() + static_cast<std::ptrdiff_t>(y * stride);
    EXPECT_EQ(row[0], 0);
    d.pixels.insert(d.pixels.end(), row + 1, row + static_cast<std::ptrdiff_t>(stride));
  }
  return d;
}

// A file that can't be read gives an empty string, which fails the signature check.
inline DecodedPng ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return DecodePng(s.str());
}

}  // namespace qx::test
