// Reading the X window dumps xwd writes (the 24- and 32-bit true-colour kind an Xvfb screen
// of depth 24 gives), so that a test can look at what a real X program showed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qx::test {

struct XwdPicture {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
  std::uint32_t At(unsigned x, unsigned y) const { return pixels[std::size_t{y} * width + x]; }
};

// An empty picture when the file is not such a dump.
inline XwdPicture ReadXwd(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string d = s.str();
  XwdPicture p;
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{static_cast<std::uint8_t>(d[at])} << 24 |
           std::uint32_t{static_cast<std::uint8_t>(d[at + 1])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(d[at + 2])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(d[at + 3])};
  };
  if (d.size() < 100) return p;
  const std::uint32_t header = be32(0), format = be32(8), width = be32(16), height = be32(20),
                      byte_order = be32(28), bpp = be32(44), per_line = be32(48),
                      colours = be32(76);
  const std::size_t data = header + std::size_t{colours} * 12;
  if (format != 2 || bpp != 32 || data + std::size_t{per_line} * height > d.size()) return p;
  p.width = width;
  p.height = height;
  p.pixels.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = data + std::size_t{y} * per_line + std::size_t{x} * 4;
      const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(d[at + i]); };
      // Least significant byte first: B G R x; else x R G B.
      p.pixels[std::size_t{y} * width + x] =
          byte_order == 0 ? (std::uint32_t{b(2)} << 16 | std::uint32_t{b(1)} << 8 | b(0))
                          : (std::uint32_t{b(1)} << 16 | std::uint32_t{b(2)} << 8 | b(3));
    }
  }
  return p;
}

}  // namespace qx::test
