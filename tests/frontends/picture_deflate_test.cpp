// The pictures' deflate and PNG writer, read back with zlib's own inflate: every kind of data
// a picture has (runs longer than a copy reaches, repeats of the line above, lines too long to
// reach back to, no repeats at all), pieces joined into one stream, every bit depth.
#include <quorvantix/frontends/picture_deflate.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <quorvantix/frontends/png_writer.h>
#include "support/png_reader.h"

namespace qx::test {
namespace {

// What zlib makes of `stream`: the bytes, or a note of its error.
std::string Inflate(const std::string& stream, std::size_t size) {
  std::string out(size + 1, '\0');
  uLongf got = out.size();
  const int status =
      uncompress(reinterpret_cast<Bytef*>(out.data()), &got,
                 reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
  if (status != Z_OK) return "zlib error " + std::to_string(status);
  out.resize(got);
  return out;
}

std::vector<std::uint8_t> Noise(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(random());
  return v;
}

TEST(PictureDeflateTest, EveryKindOfPictureDataComesBackWhole) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    std::size_t stride;
  };
  std::vector<Case> cases = {
      {"nothing", {}, 16},
      {"one byte", {7}, 16},
      {"a run far longer than one copy", std::vector<std::uint8_t>(1000, 0x55), 100},
      {"runs of 2, 3 and 258 and 259", {}, 8},
      {"noise, nothing repeats", Noise(5000, 1), 361},
      {"lines each the one above", {}, 361},
      {"lines too long to copy from", {}, 40000},
  };
  for (int n : {2, 3, 258, 259})
    cases[3].data.insert(cases[3].data.end(), static_cast<std::size_t>(n),
                         static_cast<std::uint8_t>(0x10 + n % 7));
  const std::vector<std::uint8_t> line = Noise(361, 2);
  for (int i = 0; i < 20; ++i) cases[5].data.insert(cases[5].data.end(), line.begin(), line.end());
  const std::vector<std::uint8_t> long_line = Noise(40000, 3);
  cases[6].data = long_line;
  cases[6].data.insert(cases[6].data.end(), long_line.begin(), long_line.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZlibStream stream;
    stream.Add(c.data, c.stride);
    EXPECT_EQ(Inflate(std::move(stream).Finish(), c.data.size()),
              std::string(c.data.begin(), c.data.end()));
  }
  // Repeats are copies: a picture of one colour is a small file.
  std::string piece;
  DeflatePiece(std::vector<std::uint8_t>(100000, 3), 361, piece);
  EXPECT_LT(piece.size(), 1000u);
}

TEST(PictureDeflateTest, PiecesCompressedApartJoinIntoOneStream) {
  const std::vector<std::vector<std::uint8_t>> pieces = {
      Noise(300, 4), std::vector<std::uint8_t>(700, 9), {}, Noise(1, 5), Noise(2000, 6)};
  std::string whole;
  ZlibStream joined;
  for (const auto& p : pieces) {
    std::string deflated;
    DeflatePiece(p, 50, deflated);
    joined.Add(deflated, Adler32(p), p.size());
    whole.append(p.begin(), p.end());
  }
  EXPECT_EQ(Inflate(std::move(joined).Finish(), whole.size()), whole);
}

TEST(PictureDeflateTest, PngRowsArePackedAtTheDepthThePaletteNeeds) {
  struct Case {
    std::size_t colours;
    unsigned depth;
  };
  const Case kCases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
  for (const Case& c : kCases) {
    for (const unsigned width : {1u, 3u, 7u, 9u, 720u}) {
      SCOPED_TRACE(std::to_string(c.colours) + " colours, " + std::to_string(width) + " wide");
      EXPECT_EQ(PngBitDepth(c.colours), c.depth);
      const unsigned height = 5;
      std::vector<std::uint32_t> palette(c.colours);
      for (std::size_t i = 0; i < c.colours; ++i)
        palette[i] = static_cast<std::uint32_t>(i * 0x010203) & 0xFFFFFF;
      std::vector<std::uint8_t> pixels = Noise(std::size_t{width} * height, width);
      for (auto& p : pixels) p = static_cast<std::uint8_t>(p % c.colours);
      const std::string png = EncodePng(width, height, pixels, palette);
      EXPECT_EQ(static_cast<unsigned>(png[24]), c.depth);  // IHDR's bit depth
      const DecodedPng decoded = DecodePng(png);
      EXPECT_EQ(decoded.width, width);
      EXPECT_EQ(decoded.height, height);
      EXPECT_EQ(decoded.palette, palette);
      EXPECT_EQ(decoded.pixels, pixels);
    }
  }
}

}  // namespace
}  // namespace qx::test
