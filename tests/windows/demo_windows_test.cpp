// The demo's window library as the scenes rely on it: which numbers have windows, where each
// stands, that every one decodes to its rectangle and fits the work buffers, the special cells
// the scenes need, the window list of window 82, and fresh images at every boot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/machine_fixture.h"
#include "windows/codec.h"
#include "windows/demo_windows.h"
#include "windows/positioning.h"
#include "windows/window_image.h"

namespace qx::test {
namespace {

struct Expected {
  int number;
  std::string name;
  char klass;
  int x1, y1, x2, y2;
};

// The library's table: numbers, entry names, classes and stored rectangles.
std::vector<Expected> LibraryTable() {
  std::vector<Expected> t = {
      {1, "KDEMO1A.WIN", 'W', 1, 1, 16, 6},      {2, "KDEMO1B.WIN", 'W', 17, 7, 64, 19},
      {3, "KDEMO1C.WIN", 'W', 6, 4, 75, 22},     {4, "KDEMO1D.WIN", 'W', 35, 11, 46, 15},
      {5, "KDEMO1E.WIN", 'W', 1, 1, 37, 11},     {6, "KDEMO1F.WIN", 'W', 46, 1, 80, 11},
      {7, "KDEMO1G.WIN", 'W', 1, 16, 37, 25},    {8, "KDEMO1H.WIN", 'W', 46, 16, 80, 25},
      {9, "KDEMO1I.WIN", 'W', 36, 11, 49, 16},   {15, "KDEMO1J.SCN", 'W', 1, 1, 80, 25},
      {16, "KDEMO1K.WIN", 'W', 6, 6, 39, 6},     {17, "KDEMO1L.WIN", 'W', 13, 3, 30, 10},
      {18, "KDEMO1M.WIN", 'W', 19, 5, 36, 17},   {19, "KDEMO1O.WIN", 'W', 26, 1, 41, 13},
      {20, "KDEMO1P.WIN", 'W', 32, 8, 49, 15},   {21, "KDEMO1Q.WIN", 'W', 38, 6, 60, 18},
      {22, "KDEMO1R.WIN", 'W', 45, 14, 63, 21},  {23, "KDEMO1S.WIN", 'W', 1, 10, 80, 15},
      {32, "KDEMO1BA.WIN", 'W', 57, 1, 80, 4},   {33, "KDEMO1BB.WIN", 'W', 17, 3, 34, 6},
      {34, "KDEMO1BC.WIN", 'W', 1, 1, 19, 4},    {35, "KDEMO1BD.WIN", 'W', 6, 15, 25, 17},
      {36, "KDEMO1BE.WIN", 'W', 40, 17, 64, 20}, {37, "KDEMO1BF.WIN", 'W', 1, 21, 23, 25},
      {38, "KDEMO1BG.WIN", 'W', 27, 8, 43, 11},  {39, "KDEMO1BH.WIN", 'W', 57, 7, 72, 10},
      {40, "KDEMO1BI.WIN", 'W', 51, 22, 66, 24}, {41, "KDEMO1BJ.WIN", 'W', 11, 17, 77, 24},
      {42, "KDEMO1BK.WIN", 'W', 5, 7, 13, 9},    {43, "KDEMO1BL.WIN", 'W', 38, 1, 56, 4},
      {44, "KDEMO1BM.WIN", 'W', 36, 12, 57, 15}, {45, "KDEMO1BN.WIN", 'W', 2, 11, 26, 14},
      {46, "KDEMO1BO.WIN", 'W', 65, 11, 80, 14}, {47, "KDEMO1BP.WIN", 'W', 27, 22, 47, 25},
      {48, "KDEMO1BQ.WIN", 'W', 69, 20, 80, 24}, {49, "KDEMO1BR.WIN", 'W', 38, 6, 63, 11},
      {50, "KDEMO1BS.WIN", 'W', 59, 1, 78, 5},   {51, "KDEMO1BT.WIN", 'W', 44, 10, 65, 15},
      {52, "KDEMO1BU.WIN", 'W', 14, 6, 29, 11},  {53, "KDEMO1BV.WIN", 'W', 23, 1, 58, 5},
      {54, "KDEMO1BW.WIN", 'W', 16, 8, 68, 20},  {55, "KDEMO1CA.WIN", 'W', 1, 10, 80, 13},
      {80, "KDEMO1CZ.WIN", 'W', 33, 10, 48, 13}, {81, "KDEMO1SG.SCN", 'F', 1, 1, 80, 25},
      {82, "KDEMO1TG.SCN", 'F', 1, 1, 80, 25},   {83, "KDEMO1IO.SCN", 'F', 1, 1, 80, 25},
      {84, "COPY.WIN", 'W', 23, 10, 56, 16},     {101, "SFLDEMO.SCN", 'F', 1, 1, 80, 25},
      {110, "SFL9.WIN", 'W', 30, 15, 62, 25},    {111, "SFL10.WIN", 'W', 64, 10, 80, 25},
      {121, "GRAPH.WIN", 'W', 11, 6, 70, 25},    {122, "GRAPH2.WIN", 'W', 9, 9, 33, 24},
  };
  for (int k = 0; k < 5; ++k) {
    t.push_back({10 + k, "FEAT" + std::to_string(k + 1) + ".SCN", 'F', 1, 1, 80, 25});
  }
  for (int k = 0; k < 8; ++k) {
    t.push_back({24 + k, std::string("KDEMO1A") + char('A' + k) + ".WIN", 'W', 1, 1, 11, 11});
  }
  // The grid: columns 1, 22, 43, 64 of the row bands 1, 20, 4, 17, 7 and 14, in that order.
  const int cols[] = {1, 22, 43, 64}, bands[] = {1, 20, 4, 17, 7, 14};
  for (int k = 0; k < 24; ++k) {
    const int x = cols[k % 4], y = bands[k / 4];
    t.push_back(
        {56 + k, std::string("KDEMO1C") + char('B' + k) + ".WIN", 'W', x, y, x + 15, y + 2});
  }
  // The file boxes: columns 4-15 and then 17-28, rows 14, 17, 20 and 23.
  for (int k = 0; k < 8; ++k) {
    const int x = k < 4 ? 4 : 17, y = 14 + 3 * (k % 4);
    t.push_back({102 + k, "SFL" + std::to_string(k + 1) + ".WIN", 'W', x, y, x + 11, y + 2});
  }
  return t;
}

std::vector<int> LibraryNumbers() {
  std::vector<int> n;
  for (int i = 1; i <= 84; ++i) n.push_back(i);
  for (int i = 101; i <= 111; ++i) n.push_back(i);
  n.push_back(121);
  n.push_back(122);
  return n;
}

// The cells of a library window, expanded by the toolkit's codec.
std::vector<std::uint8_t> Cells(const WindowImage* w) {
  std::vector<std::uint8_t> cells(CellBytes(w));
  EXPECT_TRUE(ExpandCells({ImageData(w), PackedLength(w)}, cells));
  return cells;
}

std::string EntryNameOf(const WindowImage* w) {
  const auto* entry = ImageBytes(w) - kEntryPrefixSize;
  std::string name(EntryName({entry, kEntryPrefixSize}));
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

class DemoWindowsTest : public MachineTest {};

TEST_F(DemoWindowsTest, OnlyTheLibraryNumbersHaveWindows) {
  for (int n : {0, 85, 100, 112, 120, 123, -1, 200, 32767}) {
    EXPECT_EQ(GetDemoWindow(n), nullptr) << n;
  }
  const std::vector<int> numbers = LibraryNumbers();
  ASSERT_EQ(numbers.size(), 97u);
  const WindowImage* previous = nullptr;
  for (int n : numbers) {
    const WindowImage* w = GetDemoWindow(n);
    ASSERT_NE(w, nullptr) << n;
    EXPECT_EQ(GetDemoWindow(n), w) << n;
    // Entries are stored one after another in the order of their numbers.
    if (previous) {
      EXPECT_EQ(ImageBytes(w), ImageBytes(previous) + ImageSize(previous) + kEntryPrefixSize) << n;
    }
    previous = w;
  }
}

TEST_F(DemoWindowsTest, EveryWindowStandsWhereTheScenesExpectAndDecodes) {
  const std::vector<Expected> table = LibraryTable();
  ASSERT_EQ(table.size(), 97u);
  std::size_t all_cells = 0;
  for (const Expected& e : table) {
    SCOPED_TRACE(e.number);
    const WindowImage* w = GetDemoWindow(e.number);
    ASSERT_NE(w, nullptr);
    const std::uint8_t* entry = ImageBytes(w) - kEntryPrefixSize;
    EXPECT_TRUE(HasEntryMark({entry, kEntryPrefixSize}));
    EXPECT_EQ(EntryNameOf(w), e.name);
    EXPECT_EQ(ClassLetter(w), e.klass);
    EXPECT_EQ(KindLetter(w), kKindPacked);
    EXPECT_EQ((std::array{CapLeft(w), CapTop(w), CapCols(w), CapRows(w)}),
              (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ((std::array<int, 4>{X1(w), Y1(w), X2(w), Y2(w)}),
              (std::array{e.x1, e.y1, e.x2, e.y2}));
    EXPECT_EQ(CellBytes(w), (e.x2 - e.x1 + 1) * (e.y2 - e.y1 + 1) * 2);
    EXPECT_LE(CellBytes(w), 8000);
    EXPECT_LE(PackedLength(w), 8000);
    Cells(w);
    all_cells += CellBytes(w);
  }
  EXPECT_EQ(all_cells, 67506u);
}

TEST_F(DemoWindowsTest, SpecialCellsStandWhereTheScenesUseThem) {
  // Only these windows have see-through or shadow cells: the drop shadows of 5, 7 and 9, the
  // transparent areas of 21 and 23, the logo frames, and the feature boxes 41 and 42.
  std::set<int> expected{5, 7, 9, 21, 23, 41, 42};
  for (int n = 24; n <= 31; ++n) expected.insert(n);
  std::set<int> found, shadows;
  for (int n : LibraryNumbers()) {
    const std::vector<std::uint8_t> cells = Cells(GetDemoWindow(n));
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      if (cells[i + 1] != 0x65) continue;
      if (cells[i] == 0xB0 || cells[i] == 0xDB) found.insert(n);
      if (cells[i] == 0xDB) shadows.insert(n);
    }
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(shadows, (std::set<int>{5, 7, 9}));

  // Window 21: the lower five rows inside the frame are transparent.
  const WindowImage* w21 = GetDemoWindow(21);
  const std::vector<std::uint8_t> c21 = Cells(w21);
  for (int row = 8; row <= 12; ++row) {
    for (int col = 2; col <= 22; ++col) {
      const std::size_t i = ((row - 1) * 23 + col - 1) * 2;
      EXPECT_EQ(c21[i], 0xB0) << col << "," << row;
      EXPECT_EQ(c21[i + 1], 0x65) << col << "," << row;
    }
  }
}

TEST_F(DemoWindowsTest, LogoFramesSpellTheNameAlongTheirLines) {
  const std::string name = "Belmorandix";
  const std::string backwards(name.rbegin(), name.rend());
  using Place = std::pair<int, int> (*)(int);
  const Place lines[] = {
      [](int i) {
        return std::pair{i, 6};
      },  // across the middle row
      [](int i) {
        return std::pair{i, i};
      },  // along the falling diagonal
      [](int i) {
        return std::pair{6, i};
      },  // down the middle column
      [](int i) {
        return std::pair{i, 12 - i};
      },  // up the rising diagonal
  };
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(24 + k);
    const std::vector<std::uint8_t> cells = Cells(GetDemoWindow(24 + k));
    const std::string& text = k < 4 ? name : backwards;
    std::set<std::pair<int, int>> letters;
    for (int i = 1; i <= 11; ++i) {
      const auto [x, y] = lines[k % 4](i);
      const std::size_t at = ((y - 1) * 11 + x - 1) * 2;
      EXPECT_EQ(cells[at], static_cast<std::uint8_t>(text[i - 1])) << i;
      EXPECT_EQ(cells[at + 1], 0x0F) << i;
      letters.insert({x, y});
    }
    for (int y = 1; y <= 11; ++y) {
      for (int x = 1; x <= 11; ++x) {
        if (letters.contains({x, y})) continue;
        const std::size_t at = ((y - 1) * 11 + x - 1) * 2;
        EXPECT_EQ(cells[at], 0xB0) << x << "," << y;
        EXPECT_EQ(cells[at + 1], 0x65) << x << "," << y;
      }
    }
  }
}

TEST_F(DemoWindowsTest, WindowListNamesWindowsOneToEighty) {
  const std::vector<std::uint8_t> cells = Cells(GetDemoWindow(82));
  std::vector<std::string> rows(25);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) rows[r] += static_cast<char>(cells[(r * 80 + c) * 2]);
  }
  for (int n = 1; n <= 80; ++n) {
    char item[32];
    std::snprintf(item, sizeof item, "%3d %s ", n, EntryNameOf(GetDemoWindow(n)).c_str());
    int seen = 0;
    for (const std::string& row : rows) seen += row.find(item) != std::string::npos;
    EXPECT_EQ(seen, 1) << item;
  }
}

TEST_F(DemoWindowsTest, ImagesChangedInPlaceAreStoredAgainAtBoot) {
  WindowImage* w = GetDemoWindow(9);
  const std::vector<std::uint8_t> before(ImageBytes(w), ImageBytes(w) + ImageSize(w));
  PositionWindow(w, 60, 2);
  ImageData(w)[PackedLength(w) - 2] ^= 0x77;  // an attribute of the last run
  ASSERT_EQ(X1(w), 60);
  Boot();
  EXPECT_EQ(GetDemoWindow(9), w);
  EXPECT_EQ(std::vector<std::uint8_t>(ImageBytes(w), ImageBytes(w) + ImageSize(w)), before);
}

}  // namespace
}  // namespace qx::test
