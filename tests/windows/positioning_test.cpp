// PositionWindow, ColorMap, MonoMap and MonoMapTable.
#include <gtest/gtest.h>

#include <numeric>

#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/positioning.h>
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

class PositioningTest : public EngineTest {};

TEST_F(PositioningTest, PositionWindowKeepsTheWindowOnTheScreen) {
  struct Case {
    int width, height, x, y;
    ImageHeader want;  // only the rectangle is compared
  };
  auto rect = [](int x1, int y1, int x2, int y2) {
    ImageHeader h;
    h.x1 = static_cast<std::uint8_t>(x1);
    h.y1 = static_cast<std::uint8_t>(y1);
    h.x2 = static_cast<std::uint8_t>(x2);
    h.y2 = static_cast<std::uint8_t>(y2);
    return h;
  };
  const Case cases[] = {
      {10, 5, 0, -5, rect(1, 1, 10, 5)},
      {10, 5, 75, 3, rect(71, 3, 80, 7)},     // shifted left to end at column 80
      {10, 5, 20, 24, rect(20, 21, 29, 25)},  // shifted up to end at row 25
      {10, 5, 30, 8, rect(30, 8, 39, 12)},
      {90, 5, 5, 5, rect(3, 3, 92, 7)},    // wider than the screen: not moved
      {10, 26, 5, 1, rect(3, 3, 12, 28)},  // taller than the screen: not moved either way
      {80, 25, 9, 9, rect(1, 1, 80, 25)},
  };
  for (const Case& c : cases) {
    Bytes w(kImageHeaderSize);
    // Start at (3, 3); the huge cases keep that.
    SetRect(AsImage(w.data()), 3, 3, static_cast<std::uint8_t>(2 + c.width),
            static_cast<std::uint8_t>(2 + c.height));
    if (c.width == 80) SetRect(AsImage(w.data()), 1, 1, 80, 25);
    WindowError = 91;
    PositionWindow(AsImage(w.data()), static_cast<std::int16_t>(c.x),
                   static_cast<std::int16_t>(c.y));
    EXPECT_EQ(WindowError, 0);
    const WindowImage* img = AsImage(w.data());
    EXPECT_EQ((std::array<int, 4>{X1(img), Y1(img), X2(img), Y2(img)}),
              (std::array<int, 4>{c.want.x1, c.want.y1, c.want.x2, c.want.y2}))
        << c.width << "x" << c.height << " to " << c.x << "," << c.y;
  }
}

TEST(MonoMapTableTest, FollowsItsRule) {
  const std::pair<int, int> cases[] = {
      {0x1E, 0x0F}, {0x17, 0x07}, {0x70, 0x70}, {0x4F, 0x0F}, {0x30, 0x70},
      {0x9E, 0x8F}, {0x00, 0x00}, {0x11, 0x00}, {0x4E, 0x0F}, {0x71, 0x07},
      {0x07, 0x07}, {0x65, 0x65}, {0xE5, 0x65}, {0xF0, 0xF0}, {0x88, 0x8F},
      {0xF1, 0x87}, {0xF7, 0x00}, {0x77, 0x00}, {0x08, 0x0F},
  };
  for (const auto& [a, want] : cases) EXPECT_EQ(MonoMapTable[a], want) << std::hex << a;
  // Every entry is one of the few attributes a monochrome screen shows.
  for (int a = 0; a < 256; ++a) {
    const int e = MonoMapTable[a] & 0x7F;
    EXPECT_TRUE(e == 0x00 || e == 0x07 || e == 0x0F || e == 0x70 || MonoMapTable[a] == 0x65);
  }
}

ColorMapTable Identity() {
  ColorMapTable t{};
  std::iota(t.begin(), t.end(), 0);
  return t;
}

ColorMapTable Rotate() {
  ColorMapTable t{};
  for (int a = 0; a < 256; ++a) t[a] = static_cast<std::uint8_t>(a + 0x11);
  return t;
}

TEST_F(PositioningTest, IdentityMapLeavesImagesByteForByte) {
  for (Bytes image : {PlainImage(2, 2, 30, 9, WindowCell), PackedImage(2, 2, 30, 9, WindowCell)}) {
    const Bytes before = image;
    ColorMap(AsImage(image.data()), Identity());
    EXPECT_EQ(image, before);
  }
}

TEST_F(PositioningTest, MappingPackedEqualsExpandingThenMapping) {
  Bytes packed = PackedImage(2, 2, 30, 9, WindowCell);
  Bytes plain = PlainImage(2, 2, 30, 9, WindowCell);
  ColorMap(AsImage(packed.data()), Rotate());
  ColorMap(AsImage(plain.data()), Rotate());
  Bytes expanded(plain.size());
  ExpandImage(AsImage(packed.data()), AsImage(expanded.data()));
  ASSERT_EQ(WindowError, 0);
  EXPECT_TRUE(std::equal(plain.begin() + 14, plain.end(), expanded.begin() + 14));
  EXPECT_EQ(plain[14 + 1], 0x1E + 0x11);
}

TEST_F(PositioningTest, MapsSurplusPairsAndNeverWritesOutsideTheImage) {
  // Packed: one needed pair, one surplus pair, then a guard byte beyond PackedLength.
  Bytes packed = PackedImage(1, 1, 2, 1, [](int, int) { return std::pair{'x', 0x17}; });
  packed.insert(packed.end(), {0x30, 1});
  SetPackedLength(AsImage(packed.data()), static_cast<std::uint16_t>(packed.size() - 14));
  packed.push_back(0x55);
  MonoMap(AsImage(packed.data()));
  EXPECT_EQ(packed[packed.size() - 3], 0x70);  // the surplus pair's attribute
  EXPECT_EQ(packed.back(), 0x55);
  // An AttrOffset past PackedLength maps nothing.
  Bytes bad = packed;
  ASSERT_GT(bad.size(), kImageHeaderSize);
  StoreWord(bad.data() + 14, 500);
  const Bytes before = bad;
  MonoMap(AsImage(bad.data()));
  EXPECT_EQ(bad, before);
  // A plain image whose CellBytes is shorter than its rectangle: only CellBytes are touched.
  Bytes plain = PlainImage(1, 1, 4, 1, [](int, int) { return std::pair{'x', 0x17}; });
  SetCellBytes(AsImage(plain.data()), 4);
  MonoMap(AsImage(plain.data()));
  EXPECT_EQ(plain[14 + 1], 0x07);
  EXPECT_EQ(plain[14 + 3], 0x07);
  EXPECT_EQ(plain[14 + 5], 0x17);
  ColorMap(nullptr, Identity());
  EXPECT_EQ(WindowError, kErrNil);
}

}  // namespace
}  // namespace qx::test
