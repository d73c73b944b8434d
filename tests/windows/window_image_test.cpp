// The window image header and entry prefix, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <quorvantix/windows/window_image.h>

namespace qx::test {
namespace {

// Checks the fixed 14-byte layout in front of a window's cells, first through the accessor
// functions and then through the header struct, and after that the 14-byte prefix of a stored
// entry. Both tests lay their bytes in plain arrays and view them in place, so a field that moves
// or changes its byte order shows at once.
TEST(WindowImageTest, HeaderFieldsSitAtTheirOffsetsLittleEndian) {
  // The header of the demo's first window.
  std::array<std::uint8_t, 20> bytes = {0, 0, 0, 0, 0x57, 0, 0xC0, 0, 'W', 'C', 1, 1, 0x10, 6};
  const WindowImage* w = AsImage(bytes.data());
  EXPECT_EQ(PackedLength(w), 87);
  EXPECT_EQ(CellBytes(w), 192);
  EXPECT_EQ(ClassLetter(w), 'W');
  EXPECT_EQ(KindLetter(w), 'C');
  EXPECT_EQ(X1(w), 1);
  EXPECT_EQ(Y1(w), 1);
  EXPECT_EQ(X2(w), 16);
  EXPECT_EQ(Y2(w), 6);
  EXPECT_EQ(ImageSize(w), 14u + 87u);
  EXPECT_EQ(ImageData(w), bytes.data() + 14);

  // Each two-byte value has two different bytes, so a swapped order fails: 0x1234 must be stored
  // as 34h, 12h. The class letter is not set and must keep its 'W'.
  WindowImage* m = AsImage(bytes.data());
  SetPackedLength(m, 0x1234);
  SetCellBytes(m, 0xABCD);
  SetKindLetter(m, 'S');
  SetCapLeft(m, 1);
  SetCapTop(m, 2);
  SetCapCols(m, 80);
  SetCapRows(m, 25);
  SetRect(m, 3, 4, 5, 6);
  const std::array<std::uint8_t, 14> want = {1,    2,   80,  25, 0x34, 0x12, 0xCD,
                                             0xAB, 'W', 'S', 3,  4,    5,    6};
  EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin()));
  EXPECT_EQ(ImageSize(m), 14u + 0xABCDu);  // plain: CellBytes, whatever PackedLength says

  ImageHeader h = ReadImageHeader(m);
  EXPECT_EQ(h.packed_length, 0x1234);
  EXPECT_EQ(h.cap_cols, 80);
  std::array<std::uint8_t, 14> copy{};
  WriteImageHeader(AsImage(copy.data()), h);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), copy.begin()));
}

TEST(WindowImageTest, EntryPrefixIsMarkAndBlankPaddedName) {
  std::array<std::uint8_t, 14 + 14> entry{};
  // Mark and name fill the prefix: 2 + 12 bytes, with four blanks after the eight characters of
  // COPY.WIN.
  ASSERT_TRUE(WriteEntryPrefix(std::span(entry).first<14>(), "COPY.WIN"));
  EXPECT_TRUE(HasEntryMark(entry));
  EXPECT_EQ(entry[0], 0xFA);
  EXPECT_EQ(entry[1], 0xFB);
  EXPECT_EQ(EntryName(entry), "COPY.WIN    ");
  EXPECT_EQ(ImageBytes(ImageOfEntry(entry.data())), entry.data() + 14);
  // Too long a name is refused and nothing is written.
  std::array<std::uint8_t, 14> other{};
  EXPECT_FALSE(WriteEntryPrefix(other, "TOOLONGNAME.WIN"));
  EXPECT_FALSE(HasEntryMark(other));
  // Exactly 12 characters with the blank, so an already padded name goes in unchanged.
  EXPECT_TRUE(WriteEntryPrefix(other, "KDEMO1A.WIN "));
  EXPECT_EQ(EntryName(other), "KDEMO1A.WIN ");
}

}  // namespace
}  // namespace qx::test
