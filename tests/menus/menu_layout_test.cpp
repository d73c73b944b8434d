// The windowed menu's geometry and its sort, away from the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <quorvantix/menus/menu_layout.h>
#include <quorvantix/menus/menu_sort.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Checks two pure helpers with plain values: one turns a requested menu position and size into a
// frame and page, the other sorts packed fixed-size records in place. The layout half is a table,
// in which each row holds the arguments and either the expected layout or nullopt for a refusal,
// and one parameterised test runs them all. The sort half builds byte arrays whose last byte per
// record tags the input position, so a test can tell whether a record moved as a whole.
struct LayoutCase {
  const char* name;
  int x, y, count, columns, col_width, rows;
  std::optional<MenuLayout> expected;  // {x, y, x2, y2, columns, col_width, visible_rows, places}
  int screen_rows = 25;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuLayoutTable : public MachineTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MenuLayoutTable, FrameAndPage) {
  const LayoutCase& c = GetParam();
  // The layout reads the screen height from this global, not from an argument, so it must be set
  // before the call. At 50 rows a 25-row page fits below y = 6; at 25 it would be clipped.
  ScreenRows = static_cast<std::int16_t>(c.screen_rows);
  const auto got = LayOutMenu(c.x, c.y, c.count, c.columns, c.col_width, c.rows);
  // Must be fatal: on a mismatch the code below would dereference an empty optional.
  ASSERT_EQ(got.has_value(), c.expected.has_value());
  if (!got) return;
  const MenuLayout& e = *c.expected;
  EXPECT_EQ(got->x, e.x);
  EXPECT_EQ(got->y, e.y);
  EXPECT_EQ(got->x2, e.x2);
  EXPECT_EQ(got->y2, e.y2);
  EXPECT_EQ(got->visible_rows, e.visible_rows);
  EXPECT_EQ(got->page_items, e.page_items);
}

// The expected edges follow x2 = x + columns * (col_width + 4) + 1 and y2 = y + visible rows + 1.
// SoundMenu: 12 + 3 * 18 + 1 = 67 and 6 + 9 + 1 = 16. A menu is refused when x2 would pass 80 or
// no item row fits: y = 23 leaves one row, y = 24 none.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MenuLayoutTable,
    ::testing::Values(
        // 26 records in 3 columns of 14 characters: the window shrinks to 9 rows.
        LayoutCase{"SoundMenu", 12, 6, 26, 3, 14, 25, MenuLayout{12, 6, 67, 16, 3, 14, 9, 27}},
        LayoutCase{"FixedHeight", 10, 5, 3, 1, 20, 256 + 5, MenuLayout{10, 5, 35, 11, 1, 20, 5, 5}},
        LayoutCase{"ShrinksToTheList", 10, 5, 2, 1, 20, 10, MenuLayout{10, 5, 35, 8, 1, 20, 2, 2}},
        LayoutCase{"ListLongerThanRows", 10, 5, 50, 2, 10, 4,
                   MenuLayout{10, 5, 39, 10, 2, 10, 4, 8}},
        LayoutCase{"EmptyListKeepsOneRow", 10, 5, 0, 2, 10, 4,
                   MenuLayout{10, 5, 39, 7, 2, 10, 1, 2}},
        LayoutCase{"ClippedAtTheBottom", 12, 20, 26, 3, 14, 25,
                   MenuLayout{12, 20, 67, 25, 3, 14, 4, 12}},
        LayoutCase{"OneRowAboveTheBottom", 12, 23, 26, 3, 14, 25,
                   MenuLayout{12, 23, 67, 25, 3, 14, 1, 3}},
        LayoutCase{"CornerRaisedToTheScreen", -4, 0, 3, 1, 6, 5,
                   MenuLayout{1, 1, 12, 5, 1, 6, 3, 3}},
        LayoutCase{"ExactlyAsWideAsTheScreen", 1, 1, 4, 2, 35, 5,
                   MenuLayout{1, 1, 80, 4, 2, 35, 2, 4}},
        LayoutCase{"TallScreen", 5, 6, 100, 1, 10, 25, MenuLayout{5, 6, 20, 32, 1, 10, 25, 25}, 50},
        LayoutCase{"TooWide", 12, 6, 26, 4, 14, 25, std::nullopt},
        LayoutCase{"OneColumnTooWide", 2, 1, 4, 2, 35, 5, std::nullopt},
        LayoutCase{"OnTheSecondLastRow", 12, 24, 26, 3, 14, 25, std::nullopt},
        LayoutCase{"OnTheLastRow", 12, 25, 26, 3, 14, 25, std::nullopt},
        LayoutCase{"BelowTheScreen", 12, 40, 26, 3, 14, 25, std::nullopt},
        LayoutCase{"NoColumns", 12, 6, 26, 0, 14, 25, std::nullopt},
        LayoutCase{"NegativeColumns", 12, 6, 26, -3, 14, 25, std::nullopt},
        LayoutCase{"NoText", 12, 6, 26, 3, 0, 25, std::nullopt},
        LayoutCase{"HugeColumnWidth", 1, 1, 26, 3, 32000, 25, std::nullopt}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Records as the demo keeps them: the text, then one byte the menu does not show.
std::vector<std::uint8_t> Records(std::initializer_list<std::string_view> texts, int size) {
  std::vector<std::uint8_t> v;
  std::uint8_t tag = 1;
  for (std::string_view t : texts) {
    std::string r(t);
    // Pads a short text with blanks and cuts a long one, so each record is exactly `size` bytes
    // with its tag.
    r.resize(static_cast<std::size_t>(size - 1), ' ');
    v.insert(v.end(), r.begin(), r.end());
    v.push_back(tag++);
  }
  return v;
}
// `i` counts records from 0; the `len` bytes may include the padding.
std::string Text(const std::vector<std::uint8_t>& v, int size, int i, int len) {
  const auto from = v.begin() + std::ptrdiff_t{i} * size;
  return std::string(from, from + len);
}

TEST(MenuSortTest, SortsWholeRecordsAscending) {
  auto v = Records({"pear", "apple", "zoo", "fig", "apple2", "kiwi", "banana"}, 8);
  // The key covers the tag too, but the texts all differ, so it never decides. "apple" precedes
  // "apple2" because its padding blank is below '2'.
  SortMenuRecords(v, 8, 8);
  const std::vector<std::string> want = {"apple", "apple2", "banana", "fig", "kiwi", "pear", "zoo"};
  // Only a prefix is compared, so "apple" would also match "apple2"; the tag check below tells
  // them apart.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(v, 8, i, 7).substr(0, want[i].size()), want[i]) << i;
  // The byte after the text travelled with its record.
  EXPECT_EQ(v[0 * 8 + 7], 2);  // apple
  EXPECT_EQ(v[6 * 8 + 7], 3);  // zoo
}

TEST(MenuSortTest, ComparesUnsignedBytes) {
  // Compared as signed bytes, 0xE0 would be negative and sort first.
  auto v = Records({"\xE0x", "zz", "\x01q"}, 4);
  SortMenuRecords(v, 4, 3);
  EXPECT_EQ(v[0], 0x01);
  EXPECT_EQ(v[4], 'z');
  EXPECT_EQ(v[8], 0xE0);
}

TEST(MenuSortTest, KeyBeyondTheRecordIsCutToTheRecord) {
  // The last record ends the array; a key longer than the record must not read past it.
  auto v = Records({"b", "a", "c"}, 2);
  // Two-byte records with a key of 50: the key has to shrink to 2.
  SortMenuRecords(v, 2, 50);
  EXPECT_EQ(Text(v, 2, 0, 1) + Text(v, 2, 1, 1) + Text(v, 2, 2, 1), "abc");
}

TEST(MenuSortTest, KeyShorterThanTheRecordIgnoresTheRest) {
  // Equal keys: the tags after the key must not be put in order.
  auto v = Records({"a", "a", "a"}, 3);
  // Descending tags outside the two-byte key: comparing them as well would turn 9, 5, 1 into 1, 5,
  // 9.
  v[2] = 9;
  v[5] = 5;
  v[8] = 1;
  SortMenuRecords(v, 3, 2);
  EXPECT_EQ(v[2], 9);
  EXPECT_EQ(v[5], 5);
  EXPECT_EQ(v[8], 1);
}

TEST(MenuSortTest, OddSizesAndEmptyInput) {
  std::vector<std::uint8_t> none;
  SortMenuRecords(none, 5, 5);
  auto one = Records({"x"}, 3);
  SortMenuRecords(one, 3, 3);
  EXPECT_EQ(one[0], 'x');
  // A zero size gives no record count to work with; the call only has to return.
  SortMenuRecords(one, 0, 3);  // no records of no size
}

}  // namespace
}  // namespace qx::test
