// The painter's edges, each a row: a key script run headless on a new window, and what the
// saved window or a screen on the way must show. Each row guards a behaviour a user would see
// change (the 200th undo, Del in insert mode, a block too thin to frame, ...).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/windows/window_source.h>
#include "painter/painter_run.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using paint_run::Dump;
using paint_run::Paint;
using paint_run::Saved;
using paint_run::SavedCell;
using paint_run::ScreenAfterKey;
using C = std::pair<std::uint8_t, std::uint8_t>;

constexpr std::uint8_t kNewAttr = 0x1F;  // a new window: NULs in white on blue, 40 x 12 at 21,7
constexpr int kX1 = 21, kY1 = 7;

struct Row {
  const char* name;
  std::string keys;  // run, then F2 and AltX
  std::function<void(const WindowSource&, const fs::path& dir)> check;
  bool screens = true;  // the check reads the screens of the waits (dumped at each)
};

std::string Times(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The row the status line stands on in a screen: the one that names the file.
int StatusRowOf(const Dump& d) {
  for (int r = 1; r <= d.rows; ++r) {
    if (d.Text(1, r, 7) == U" g.win ") return r;
    if (d.Text(1, r, 8) == U" g.win* ") return r;
  }
  return 0;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"the 200th undo is there, the 201st is not",
       "\"a\" " + Times("F5", 200) + Times("CtrlZ", 201),
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{'a', kNewAttr}));  // the first change, out of reach
         EXPECT_EQ(SavedCell(w, 1, 0), (C{0, kNewAttr}));    // all 200 others undone
       },
       false},
      {"Del in insert mode pulls the row left and blanks its last cell", "\"abc\" Home Ins Del",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{'b', kNewAttr}));
         EXPECT_EQ(SavedCell(w, 1, 0), (C{'c', kNewAttr}));
         EXPECT_EQ(SavedCell(w, 2, 0), (C{0, kNewAttr}));
         EXPECT_EQ(SavedCell(w, w.Width() - 1, 0), (C{' ', kNewAttr}));
       }},
      {"a block of one row or one column is not framed",
       "F7 Right*3 F7 \"1\" Enter Home Down*2 F7 Down*3 F7 \"3\" Enter",
       [](const WindowSource& w, const fs::path&) {
         for (int c = 0; c < 4; ++c) EXPECT_EQ(SavedCell(w, c, 0), (C{0, kNewAttr})) << c;
         for (int r = 2; r < 6; ++r) EXPECT_EQ(SavedCell(w, 0, r), (C{0, kNewAttr})) << r;
       }},
      {"recolouring keeps shadow and transparent cells what they are",
       "F6 Right F5 Home F7 Right*2 F9 AltR Down F6 AltM Right*3 Enter Right Enter F10",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{0xDB, 0x65}));
         EXPECT_EQ(SavedCell(w, 1, 0), (C{0xB0, 0x65}));
         EXPECT_EQ(SavedCell(w, 2, 0), (C{0, 0x2F}));     // recoloured by the block
         EXPECT_EQ(SavedCell(w, 2, 1), (C{0xDB, 0x65}));  // kept by the colour-map editor
         EXPECT_NE(SavedCell(w, 5, 5).second, kNewAttr);  // which changed the window's colour
       }},
      {"a frame-choice digit past the six types is refused", "F7 Right*2 Down*2 F7 \"6\" Enter",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{0xDA, kNewAttr}));  // ┌: the single frame it began on
         EXPECT_EQ(SavedCell(w, 2, 2), (C{0xD9, kNewAttr}));  // ┘
       }},
      {"a click one column right of the window is ignored", "Right Click@61,8 \"D\"",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 1, 0), (C{'D', kNewAttr}));
         EXPECT_EQ(SavedCell(w, w.Width() - 1, 1), (C{0, kNewAttr}));
       }},
      {"F9 eight times is back at the background it began with", "F9*8 \"a\" F9*7 \"b\"",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{'a', kNewAttr}));
         EXPECT_EQ(SavedCell(w, 1, 0), (C{'b', 0x0F}));
       }},
      {"Up in the picker goes 32 codes back", "AltC Up Enter AltC Up Up Enter",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{0x41 - 32, kNewAttr}));
         EXPECT_EQ(SavedCell(w, 1, 0), (C{0x41 - 96 + 256, kNewAttr}));
       }},
      {"Backspace at column 1 clears nothing", "\"a\" Home Backspace",
       [](const WindowSource& w, const fs::path& dir) {
         EXPECT_EQ(SavedCell(w, 0, 0), (C{'a', kNewAttr}));
         EXPECT_NE(ScreenAfterKey(dir, 3).Text(1, 25, 14).find(U" 1,1 "), std::u32string::npos);
       }},
      {"the character chosen in the picker is what a block is filled with",
       "\"x\" AltC Right Enter F7 Right AltF",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(SavedCell(w, 1, 0), (C{'B', kNewAttr}));
         EXPECT_EQ(SavedCell(w, 2, 0), (C{'B', kNewAttr}));
         EXPECT_EQ(SavedCell(w, 3, 0), (C{'B', kNewAttr}));
       }},
      {"a one-column window is accepted", "\"q\" AltW ShiftLeft*45 Enter",
       [](const WindowSource& w, const fs::path&) {
         EXPECT_EQ(w.x1, kX1);
         EXPECT_EQ(w.x2, kX1);
         EXPECT_EQ(SavedCell(w, 0, 0), (C{'q', kNewAttr}));
       }},
      {"Esc in the rectangle mode puts the window back; Enter's move is one undo",
       "AltW Right*5 ShiftDown Esc AltW Right*2 Enter AltW Down Enter CtrlZ",
       [](const WindowSource& w, const fs::path& dir) {
         EXPECT_EQ((std::array{w.x1, w.y1, w.x2, w.y2}), (std::array{23, 7, 62, 18}));
         // After the Esc: where it was, and no change to save.
         EXPECT_NE(ScreenAfterKey(dir, 8).Text(1, 25, 8).find(U" g.win "), std::u32string::npos);
       }},
      {"the status line moves off a window that covers all 25 rows",
       "AltW Up*6 ShiftDown*13 Enter Down*24 Up",
       [](const WindowSource& w, const fs::path& dir) {
         EXPECT_EQ((std::array{w.y1, w.y2}), (std::array{1, 25}));
         EXPECT_EQ(StatusRowOf(ScreenAfterKey(dir, 21)), 25);  // the cursor on row 1
         EXPECT_EQ(StatusRowOf(ScreenAfterKey(dir, 45)), 1);   // the cursor on row 25
         EXPECT_EQ(StatusRowOf(ScreenAfterKey(dir, 46)), 25);
       }},
      {"undone back to the saved state, the window is unchanged", "\"a\" F2 \"b\" CtrlZ",
       [](const WindowSource&, const fs::path& dir) {
         EXPECT_EQ(ScreenAfterKey(dir, 3).Text(1, 25, 8), U" g.win* ");
         EXPECT_EQ(ScreenAfterKey(dir, 4).Text(1, 25, 7), U" g.win ");
       }},
      {"a marked block shows reversed while it is marked", "F7 Right*2 Down Esc",
       [](const WindowSource&, const fs::path& dir) {
         const Dump marked = ScreenAfterKey(dir, 4);
         for (int c = 0; c < 3; ++c) {
           EXPECT_EQ(marked.At(kX1 + c, kY1).second, 0x79) << c;
           EXPECT_EQ(marked.At(kX1 + c, kY1 + 1).second, 0x79) << c;
         }
         EXPECT_EQ(marked.At(kX1 + 3, kY1).second, kNewAttr);
         EXPECT_EQ(marked.At(kX1, kY1 + 2).second, kNewAttr);
         EXPECT_EQ(ScreenAfterKey(dir, 5).At(kX1, kY1).second, kNewAttr);  // Esc: unmarked
       }},
      {"Ctrl-C says how to quit and quits nothing", "CtrlC \"z\"",
       [](const WindowSource& w, const fs::path& dir) {
         EXPECT_NE(ScreenAfterKey(dir, 1).Text(1, 25, 80).find(U"AltX quits"),
                   std::u32string::npos);
         EXPECT_EQ(SavedCell(w, 0, 0), (C{'z', kNewAttr}));
       }},
  };
  return rows;
}

class PainterEdgeTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PainterEdgeTest, ShowsWhatItShould) {
  const Row& row = Rows()[GetParam()];
  SCOPED_TRACE(row.name);
  const fs::path dir = paint_run::WorkDir("guard" + std::to_string(GetParam()));
  if (row.screens) {
    ASSERT_EQ(Paint(dir, row.keys + " F2 AltX", dir / "g.win"), 0);
  } else {
    std::ofstream(dir / "keys") << row.keys << " F2 AltX\n";
    ASSERT_EQ(paint_run::RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                                    (dir / "keys").string() + " " + (dir / "g.win").string()),
              0);
  }
  const WindowSource w = Saved(dir / "g.win");
  ASSERT_GT(w.Width(), 0);
  row.check(w, dir);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Rows, PainterEdgeTest, ::testing::Range(std::size_t{0}, Rows().size()));

// The header form: a number up to 32767 is taken, 32768 is not; one bad value keeps the good
// ones as typed and marks the bad field, whose label shows it and whose rule is said.
TEST(PainterGuardTest, TheHeaderFormTakesGoodValuesAndMarksABadOne) {
  struct Case {
    const char* keys;
    int number;
    const char* name;
    char class_letter;
  };
  const std::vector<Case> cases = {
      {"AltH \"32767\" Enter", 32767, "G.WIN       ", 'W'},
      {"AltH \"32768\" Enter Esc", 1, "G.WIN       ", 'W'},
      // The class refused, the number and name kept through it, the class put right.
      {"AltH \"77\" Tab \"GOOD.WIN\" Tab \"X\" Enter \"F\" Enter", 77, "GOOD.WIN    ", 'F'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const fs::path dir = paint_run::WorkDir("header-form");
    ASSERT_EQ(Paint(dir, std::string(c.keys) + " F2 AltX", dir / "g.win"), 0);
    const WindowSource w = Saved(dir / "g.win");
    EXPECT_EQ(w.number, c.number);
    EXPECT_EQ(w.entry_name, c.name);
    EXPECT_EQ(w.class_letter, c.class_letter);
    fs::remove_all(dir);
  }
  const fs::path dir = paint_run::WorkDir("header-marked");
  ASSERT_EQ(Paint(dir, "AltH \"77\" Tab \"GOOD.WIN\" Tab \"X\" Enter Esc AltX", dir / "g.win"), 0);
  const Dump form = ScreenAfterKey(dir, 1 + 2 + 1 + 8 + 1 + 1 + 1);
  const int y1 = 25 / 2 - 4;
  EXPECT_EQ(form.Text(22, y1 + 4, 12), U"Class (W/F):");
  EXPECT_EQ(form.At(22, y1 + 4).second, 0x4E);  // marked
  EXPECT_EQ(form.At(22, y1 + 2).second, 0x1F);  // the number is good
  EXPECT_EQ(form.Text(22, y1 + 6, 13), U"Class: W or F");
  EXPECT_EQ(form.Text(36, y1 + 2, 5), U"   77");
  EXPECT_EQ(form.Text(36, y1 + 3, 8), U"GOOD.WIN");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
