// The demo's window library as the scenes rely on it: which numbers have windows, where each
// stands, that every one decodes to its rectangle and fits the work buffers, the special cells
// the scenes need, the window list of window 82, the texts some windows show, window 1 byte
// for byte, the surplus in stored packed data, and fresh images at every boot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/window_image.h>
#include <quorvantix/windows/window_source.h>
#include "support/machine_fixture.h"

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
      const auto i = static_cast<std::size_t>((row - 1) * 23 + col - 1) * 2;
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
      const auto at = static_cast<std::size_t>((y - 1) * 11 + x - 1) * 2;
      EXPECT_EQ(cells[at], static_cast<std::uint8_t>(text[i - 1])) << i;
      EXPECT_EQ(cells[at + 1], 0x0F) << i;
      letters.insert({x, y});
    }
    for (int y = 1; y <= 11; ++y) {
      for (int x = 1; x <= 11; ++x) {
        if (letters.contains({x, y})) continue;
        const auto at = static_cast<std::size_t>((y - 1) * 11 + x - 1) * 2;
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
    for (int c = 0; c < 80; ++c)
      rows[r] += static_cast<char>(cells[static_cast<std::size_t>(r * 80 + c) * 2]);
  }
  for (int n = 1; n <= 80; ++n) {
    char item[32];
    std::snprintf(item, sizeof item, "%3d %s ", n, EntryNameOf(GetDemoWindow(n)).c_str());
    int seen = 0;
    for (const std::string& row : rows) seen += row.find(item) != std::string::npos;
    EXPECT_EQ(seen, 1) << item;
  }
}

// The screen that `--show-window N` leaves, read back from its headless dump: the character
// rows as UTF-8 text and the attributes.
struct DumpedScreen {
  std::vector<std::string> rows;  // 25 rows of 80 glyphs
  std::vector<std::vector<std::uint8_t>> attrs;
  bool ok = false;
};

DumpedScreen ShowWindowDump(int number) {
  namespace fs = std::filesystem;
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(number);
  const fs::path dir = fs::temp_directory_path() / ("qx-library-show-" + tag);
  const fs::path keys = fs::temp_directory_path() / ("qx-library-keys-" + tag);
  fs::remove_all(dir);
  std::ofstream(keys) << "Esc\n";
  const std::string cmd = std::string(QX_DEMO_BINARY) + " --frontend headless --keys " +
                          keys.string() + " --dump-dir " + dir.string() + " --show-window " +
                          std::to_string(number) + " < /dev/null > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  DumpedScreen d;
  std::ifstream in(dir / "0001.txt");
  std::string line;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::getline(in, line)) {
    for (int r = 0; r < 25 && std::getline(in, line); ++r) d.rows.push_back(line);
    std::getline(in, line);  // the empty line between the two halves
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
      std::vector<std::uint8_t> a;
      for (std::size_t c = 0; c + 1 < line.size(); c += 2) {
        a.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(c, 2), nullptr, 16)));
      }
      d.attrs.push_back(a);
    }
    d.ok = d.rows.size() == 25 && d.attrs.size() == 25;
  }
  fs::remove_all(dir);
  fs::remove(keys);
  return d;
}

// The column (from 1) at which `text` begins in a dumped row, counted in glyphs; 0 if absent.
int ColumnOf(const std::string& row, const std::string& text) {
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (std::size_t i = 0; i < at; ++i) column += (row[i] & 0xC0) != 0x80;
  return column;
}

TEST_F(DemoWindowsTest, ShownWindowsCarryTheirTexts) {
  struct Case {
    int window;
    int row;
    std::string text;
    std::uint8_t attr;  // of the text's first cell
  };
  const Case cases[] = {
      // The two headlines of the grid of file-handling routines, on green.
      {55, 11, "file handling routines", 0x2E},
      {55, 11, "file finding and more", 0x2E},
      // Grid boxes: the first and the last routine, white on their colours.
      {56, 2, "FileExists", 0x1F},
      {79, 15, "TempName", 0x6F},
      // The first feature box, over two lines.
      {32, 2, "printer and", 0x0F},
      {32, 3, "string support", 0x0F},
      // The feature page with the file routines.
      {11, 15, "FILES ─ file handling routines, file finding and more", 0x2E},
      {11, 16, "FileExists", 0x2F},
  };
  std::map<int, DumpedScreen> screens;
  for (const Case& c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.window) + ": " + c.text);
    if (!screens.contains(c.window)) screens[c.window] = ShowWindowDump(c.window);
    const DumpedScreen& d = screens[c.window];
    ASSERT_TRUE(d.ok);
    const std::string& row = d.rows[c.row - 1];
    const int column = ColumnOf(row, c.text);
    EXPECT_NE(column, 0) << row;
    if (column == 0) continue;
    const WindowImage* w = GetDemoWindow(c.window);
    EXPECT_GE(column, X1(w)) << row;
    EXPECT_LE(column, X2(w)) << row;
    EXPECT_EQ(static_cast<int>(d.attrs[c.row - 1][column - 1]), static_cast<int>(c.attr));
  }
}

TEST_F(DemoWindowsTest, WindowOneIsStoredAsTheToolkitsExampleImage) {
  const WindowImage* w = GetDemoWindow(1);
  EXPECT_EQ(EntryName({ImageBytes(w) - kEntryPrefixSize, kEntryPrefixSize}), "KDEMO1A.WIN ");
  const std::vector<std::uint8_t> header(ImageBytes(w), ImageBytes(w) + kImageHeaderSize);
  EXPECT_EQ(header, (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x57, 0x00, 0xC0, 0x00, 'W',
                                               'C', 0x01, 0x01, 0x10, 0x06}));
  const std::uint8_t* p = ImageData(w);
  // AttrOffset 59, then rows 1 and 2: corner, 14 lines, corner; side, 9 blanks, 2 NULs,
  // 1 blank, 2 NULs, side.
  EXPECT_EQ(std::vector<std::uint8_t>(p, p + 16),
            (std::vector<std::uint8_t>{0x3B, 0x00, 0xDA, 0xC4, 0x0E, 0xBF, 0xB3, 0x20, 0x09, 0x00,
                                       0x02, 0x20, 0x01, 0x00, 0x02, 0xB3}));
  EXPECT_EQ(std::vector<std::uint8_t>(p + 59, p + 65),
            (std::vector<std::uint8_t>{0x1F, 0x23, 0x1E, 0x01, 0x1D, 0x01}));
  int described = 0;
  for (std::size_t i = 59; i + 1 < PackedLength(w); i += 2)
    described += p[i + 1] == 0 ? 256 : p[i + 1];
  EXPECT_EQ(described, 96);
}

// The cells of every demo window as its source gives them.
std::map<int, std::vector<std::uint8_t>> SourceCells() {
  namespace fs = std::filesystem;
  std::map<int, std::vector<std::uint8_t>> cells;
  for (const auto& f : fs::directory_iterator(fs::path(QX_SOURCE_DIR) / "src/windows/library")) {
    if (f.path().extension() != ".win") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const WindowSourceResult r = ParseWindowSource(text.str(), f.path().string());
    for (const WindowSourceError& e : r.errors) ADD_FAILURE() << e.Describe();
    if (r.source && r.source->collection == WindowCollection::kDemo) {
      cells[r.source->number] = r.source->cells;
    }
  }
  return cells;
}

// What one section of packed data holds beyond its `cells` cells, found by the reading rule.
struct SectionSurplus {
  bool run_past_end = false;   // the last needed token counts more cells than remain
  bool tokens_after = false;   // tokens follow the last needed one
  std::size_t needed_end = 0;  // where the section ends without them
  std::size_t last_token = 0;
  std::size_t last_cells = 0;  // the cells the last needed token still had to give
};

SectionSurplus FindSurplus(const std::uint8_t* p, std::size_t begin, std::size_t end,
                           std::size_t cells, bool chars) {
  SectionSurplus s;
  std::size_t i = begin, left = cells;
  while (left > 0 && i < end) {
    const bool counted = !chars || IsRunChar(p[i]);
    const std::size_t n = counted ? (p[i + 1] == 0 ? 256 : p[i + 1]) : 1;
    s.last_token = i;
    s.last_cells = std::min(n, left);
    s.run_past_end = n > left;
    left -= s.last_cells;
    i += counted ? 2 : 1;
  }
  s.needed_end = i;
  s.tokens_after = i < end;
  return s;
}

TEST_F(DemoWindowsTest, SurplusInStoredWindowsIsReadAsIfAbsent) {
  const std::map<int, std::vector<std::uint8_t>> sources = SourceCells();
  std::set<int> with_surplus;
  int char_runs = 0, char_tokens = 0, attr_runs = 0, attr_tokens = 0;
  for (int n : LibraryNumbers()) {
    SCOPED_TRACE(n);
    const WindowImage* w = GetDemoWindow(n);
    const std::uint8_t* p = ImageData(w);
    const std::size_t cells = CellBytes(w) / 2, attr_offset = LoadWord(p);
    const SectionSurplus c = FindSurplus(p, 2, attr_offset, cells, true);
    const SectionSurplus a = FindSurplus(p, attr_offset, PackedLength(w), cells, false);
    char_runs += c.run_past_end;
    char_tokens += c.tokens_after;
    attr_runs += a.run_past_end;
    attr_tokens += a.tokens_after;
    if (c.run_past_end || c.tokens_after || a.run_past_end || a.tokens_after) {
      with_surplus.insert(n);
    }

    // The same data without its surplus: each section cut after its last needed token, whose
    // count is cut down to the cells that remained.
    std::vector<std::uint8_t> bare(p + 2, p + c.needed_end);
    const std::size_t bare_attr_offset = bare.size() + 2;
    bare.insert(bare.end(), p + attr_offset, p + a.needed_end);
    bare.insert(bare.begin(), {static_cast<std::uint8_t>(bare_attr_offset & 0xFF),
                               static_cast<std::uint8_t>(bare_attr_offset >> 8)});
    if (c.run_past_end) bare[c.last_token + 1] = static_cast<std::uint8_t>(c.last_cells);
    if (a.run_past_end) {
      bare[a.last_token - attr_offset + bare_attr_offset + 1] =
          static_cast<std::uint8_t>(a.last_cells);
    }

    std::vector<std::uint8_t> stored_cells(CellBytes(w)), bare_cells(CellBytes(w));
    ASSERT_TRUE(ExpandCells({p, PackedLength(w)}, stored_cells));
    ASSERT_TRUE(ExpandCells(bare, bare_cells));
    EXPECT_EQ(stored_cells, bare_cells);
    ASSERT_TRUE(sources.contains(n));
    EXPECT_EQ(stored_cells, sources.at(n));
  }
  // Stored windows carry each kind of surplus in both sections.
  EXPECT_GT(char_runs, 0);
  EXPECT_GT(char_tokens, 0);
  EXPECT_GT(attr_runs, 0);
  EXPECT_GT(attr_tokens, 0);
  EXPECT_EQ(with_surplus.size(), 17u);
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
