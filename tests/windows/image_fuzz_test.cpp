// Seeded random images shown through ShowWindow: none may read or write outside the image, the
// work buffer or video memory (the sanitizer build runs many more than the default one).
#include <gtest/gtest.h>

#include <random>

#include <quorvantix/windows/codec.h>
#include "windows/image_fuzz_harness.h"

namespace qx::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kImages = 200000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kImages = 200000;
#else
constexpr int kImages = 30000;
#endif
#else
constexpr int kImages = 30000;
#endif

using Bytes = std::vector<std::uint8_t>;

// A well-formed packed image at a random place, to be spoilt.
Bytes WellFormed(std::mt19937& rng) {
  const int x1 = 1 + static_cast<int>(rng() % 80), y1 = 1 + static_cast<int>(rng() % 25);
  const int x2 = x1 + static_cast<int>(rng() % static_cast<unsigned>(81 - x1));
  const int y2 = y1 + static_cast<int>(rng() % static_cast<unsigned>(26 - y1));
  const std::size_t n = static_cast<std::size_t>(x2 - x1 + 1) * (y2 - y1 + 1);
  Bytes cells(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    cells[2 * i] = rng() % 3 ? 0x20 : static_cast<std::uint8_t>(rng());
    cells[2 * i + 1] = rng() % 5 ? 0x1E : static_cast<std::uint8_t>(rng());
  }
  Bytes img(kImageHeaderSize + PackedBound(n));
  const std::size_t len = PackCells(cells, std::span(img).subspan(kImageHeaderSize)).value();
  img.resize(kImageHeaderSize + len);
  ImageHeader h;
  h.packed_length = static_cast<std::uint16_t>(len);
  h.cell_bytes = static_cast<std::uint16_t>(2 * n);
  h.kind_letter = 'C';
  h.x1 = static_cast<std::uint8_t>(x1);
  h.y1 = static_cast<std::uint8_t>(y1);
  h.x2 = static_cast<std::uint8_t>(x2);
  h.y2 = static_cast<std::uint8_t>(y2);
  WriteImageHeader(AsImage(img.data()), h);
  return img;
}

TEST(ImageFuzzTest, ArbitraryImageBytesStayInBounds) {
  fuzz::Harness harness;
  harness.Start();
  std::mt19937 rng(20240611);
  for (int i = 0; i < kImages; ++i) {
    Bytes input = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng() % 8 == 0)};
    Bytes image;
    switch (rng() % 4) {
      case 0: {  // noise, often with a believable kind letter
        image.resize(rng() % 200);
        for (auto& b : image) b = static_cast<std::uint8_t>(rng());
        if (image.size() > 9 && rng() % 2) image[9] = "CSN"[rng() % 3];
        break;
      }
      case 1:
      case 2: {  // a good image with a few bytes changed, or cut short
        image = WellFormed(rng);
        const int flips = 1 + rng() % 4;
        for (int f = 0; f < flips; ++f) {
          const std::size_t at = rng() % std::min<std::size_t>(image.size(), rng() % 2 ? 20 : 9000);
          image[at] = static_cast<std::uint8_t>(rng());
        }
        if (rng() % 4 == 0) {
          const std::size_t cut = rng() % image.size();
          SetPackedLength(AsImage(image.data()),
                          static_cast<std::uint16_t>(cut > 14 ? cut - 14 : 0));
        }
        break;
      }
      default:  // a good image, plain or packed, on a screen that may be monochrome
        image = WellFormed(rng);
        break;
    }
    input.insert(input.end(), image.begin(), image.end());
    harness.Run(input);
    ASSERT_TRUE(harness.CanariesIntact()) << "image " << i;
  }
  // The last good image drew: the harness shows real windows, not only refusals.
  Bytes good = WellFormed(rng);
  Bytes input = {0, 0};
  input.insert(input.end(), good.begin(), good.end());
  harness.Run(input);
  EXPECT_EQ(WindowError, 0);
}

}  // namespace
}  // namespace qx::test
