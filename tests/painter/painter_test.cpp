// The painter run headless from a key script: a window drawn from nothing (a double frame, a
// line joined into it as a tee, text in two colours, a transparent cell), saved, compiled by
// the window-source tool and shown by the toolkit, which must give the cells the painter
// showed; undone back to the empty window and redone to the same again. And every library
// source opened and saved unchanged by the painter comes back byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_source.h>
#include "painter/painter_run.h"
#include "support/file_text.h"
#include "tool_paths.h"
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using paint_run::Dump;
using paint_run::DumpAfterKey;
using paint_run::ReadDump;
using paint_run::RunCommand;
using paint_run::WorkDir;

std::string ReadFile(const fs::path& p) {
  return FileText(p);
}

// The window rows (the status line at row 25 left out) of two dumps are the same.
bool SameWindowRows(const Dump& a, const Dump& b) {
  for (int r = 0; r < 24; ++r) {
    if (a.glyphs[r] != b.glyphs[r] || a.attrs[r] != b.attrs[r]) return false;
  }
  return true;
}

constexpr int kX1 = 21, kY1 = 7, kX2 = 60, kY2 = 18;  // a new window's rectangle
constexpr char32_t kBackdropGlyph = U'▒';
constexpr std::uint8_t kBackdropAttr = 0x08;

class PainterTest : public EngineTest {};

TEST_F(PainterTest, WindowDrawnFromNothingIsShownAsThePainterShowedItAndUndoes) {
  const fs::path dir = WorkDir("draw");
  const fs::path win = dir / "drawn.win";
  std::vector<std::string> keys = {"F7"};  // a corner of the block at the top left
  keys.push_back("End");
  for (int i = 0; i < 11; ++i) keys.push_back("Down");
  keys.insert(keys.end(), {"F3", "F3", "F7", "Enter", "F3"});  // framed in double; lines off
  keys.push_back("Home");
  for (int i = 0; i < 11; ++i) keys.push_back("Up");
  for (int i = 0; i < 10; ++i) keys.push_back("Right");
  keys.push_back("F3");  // single lines, drawn down from the top side
  for (int i = 0; i < 3; ++i) keys.push_back("Down");
  keys.insert(keys.end(), {"F3", "F3", "Home", "Down", "Down", "Right", "Right"});
  keys.push_back("\"Hello\"");                                  // five keys
  keys.insert(keys.end(), {"F9", "\"Paint\"", "Right", "F5"});  // white on green; transparent
  keys.push_back("F2");
  const std::size_t saved = keys.size() + 4 + 4;  // the two texts are ten keys, not two
  constexpr int kChanges = 1 + 3 + 10 + 1;        // frame, line, texts, transparent cell
  for (int i = 0; i < kChanges; ++i) keys.push_back("CtrlZ");
  const std::size_t undone = saved + kChanges;
  for (int i = 0; i < kChanges; ++i) keys.push_back("CtrlY");
  const std::size_t redone = undone + kChanges;
  keys.insert(keys.end(), {"Esc", "\"n\""});  // quit, the changes since the save not kept
  std::string script;
  for (const std::string& k : keys) script += k + "\n";
  std::ofstream(dir / "keys") << script;

  ASSERT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                       (dir / "keys").string() + " --dump-dir " + (dir / "dumps").string() + " " +
                       win.string()),
            0);
  ASSERT_TRUE(fs::exists(win));
  // The window-source tool takes the file and makes a program's windows of it.
  EXPECT_EQ(RunCommand(std::string(QX_MUNTRAGO_BINARY) + " --check " + win.string()), 0);
  EXPECT_EQ(RunCommand(std::string(QX_MUNTRAGO_BINARY) + " --program -o " +
                       (dir / "w.cpp").string() + " " + win.string()),
            0);
  EXPECT_GT(fs::file_size(dir / "w.cpp"), 0u);

  const Dump painted = ReadDump(DumpAfterKey(dir / "dumps", saved));
  auto at = [&](int col, int row) {  // screen col, row from 1
    return std::pair{painted.glyphs[row - 1][col - 1], painted.attrs[row - 1][col - 1]};
  };
  EXPECT_EQ(at(kX1, kY1), (std::pair{U'╔', std::uint8_t{0x1F}}));
  EXPECT_EQ(at(kX2, kY2), (std::pair{U'╝', std::uint8_t{0x1F}}));
  EXPECT_EQ(at(kX1 + 10, kY1), (std::pair{U'╤', std::uint8_t{0x1F}}));
  EXPECT_EQ(at(kX1 + 10, kY1 + 3), (std::pair{U'│', std::uint8_t{0x1F}}));
  EXPECT_EQ(at(kX1 + 2, kY1 + 5), (std::pair{U'H', std::uint8_t{0x1F}}));
  EXPECT_EQ(at(kX1 + 7, kY1 + 5), (std::pair{U'P', std::uint8_t{0x2F}}));
  EXPECT_EQ(at(kX1 + 13, kY1 + 5), (std::pair{U'░', std::uint8_t{0x65}}));
  EXPECT_EQ(at(kX1 - 1, kY1), (std::pair{kBackdropGlyph, kBackdropAttr}));

  // The saved source, packed as the tool packs it and shown on the painter's backdrop.
  const WindowSourceResult parsed = ParseWindowSource(ReadFile(win), "drawn.win");
  ASSERT_TRUE(parsed.source);
  const WindowSource& w = *parsed.source;
  ASSERT_EQ((std::array{w.x1, w.y1, w.x2, w.y2}), (std::array{kX1, kY1, kX2, kY2}));
  const Bytes image = PackedImage(w.x1, w.y1, w.x2, w.y2, [&](int col, int row) {
    const auto i = static_cast<std::size_t>((row - w.y1) * w.Width() + (col - w.x1)) * 2;
    return std::pair{w.cells[i], w.cells[i + 1]};
  });
  FillScreen([](int, int) { return std::pair{std::uint8_t{0xB1}, kBackdropAttr}; });
  ShowWindow(0, AsImage(const_cast<std::uint8_t*>(image.data())));
  int transparent = 0;
  for (int row = kY1; row <= kY2; ++row) {
    for (int col = kX1; col <= kX2; ++col) {
      auto [glyph, attr] = at(col, row);
      if (glyph == U'░' && attr == 0x65) {  // shows what lies under the window
        glyph = kBackdropGlyph, attr = kBackdropAttr;
        ++transparent;
      }
      EXPECT_EQ(Cp437ToUnicode(Cell(col, row)[0]), glyph) << col << "," << row;
      EXPECT_EQ(Cell(col, row)[1], attr) << col << "," << row;
    }
  }
  EXPECT_EQ(transparent, 1);

  // Undone to the window it began with, redone to the one saved.
  const Dump empty = ReadDump(DumpAfterKey(dir / "dumps", 0));
  EXPECT_TRUE(SameWindowRows(ReadDump(DumpAfterKey(dir / "dumps", undone)), empty));
  EXPECT_FALSE(SameWindowRows(painted, empty));
  EXPECT_TRUE(SameWindowRows(ReadDump(DumpAfterKey(dir / "dumps", redone)), painted));
}

TEST(PainterFileTest, LibrarySourcesOpenedAndSavedAreTheSameBytes) {
  const fs::path dir = WorkDir("round");
  std::ofstream(dir / "keys") << "F2 Esc\n";
  int sources = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QX_SOURCE_DIR) / "src/windows/library")) {
    if (entry.path().extension() != ".win") continue;
    const fs::path copy = dir / entry.path().filename();
    fs::copy_file(entry.path(), copy);
    ASSERT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                         (dir / "keys").string() + " " + copy.string()),
              0)
        << copy;
    EXPECT_EQ(ReadFile(copy), ReadFile(entry.path())) << entry.path();
    ++sources;
  }
  EXPECT_EQ(sources, 97);
  fs::remove_all(dir);
}

// The header form: the name and the collection edited in their fields, the header saved with
// them; a number the format does not allow is not taken.
TEST(PainterFileTest, TheHeaderFormEditsTheHeader) {
  const fs::path dir = WorkDir("header");
  std::ofstream(dir / "keys") << "AltH Tab \"HEAD.WIN\" Tab Tab Backspace*8 \"colormap\" Enter\n"
                                 "AltH \"0\" Enter F2 Esc\n";
  ASSERT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                       (dir / "keys").string() + " " + (dir / "h.win").string()),
            0);
  const WindowSourceResult parsed = ParseWindowSource(ReadFile(dir / "h.win"), "h.win");
  ASSERT_TRUE(parsed.source);
  EXPECT_EQ(parsed.source->collection, WindowCollection::kColorMap);
  EXPECT_EQ(parsed.source->entry_name, "HEAD.WIN    ");
  EXPECT_EQ(parsed.source->number, 1);
  EXPECT_EQ(parsed.source->class_letter, 'W');
  fs::remove_all(dir);
}

// The colour-map editor recolours the whole window: one colour changed there (the corner
// cell's light red on black to light red on blue) changes every cell of that colour, and only
// those.
TEST(PainterFileTest, TheColourMapEditorRecoloursTheWholeWindow) {
  const fs::path dir = WorkDir("colormap");
  const fs::path original = fs::path(QX_SOURCE_DIR) / "src/windows/library/004-press-any-key.win";
  fs::copy_file(original, dir / "w.win");
  std::ofstream(dir / "keys") << "AltM Enter Right Enter F10 F2 Esc\n";
  ASSERT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                       (dir / "keys").string() + " " + (dir / "w.win").string()),
            0);
  const WindowSourceResult before = ParseWindowSource(ReadFile(original), "before.win");
  const WindowSourceResult after = ParseWindowSource(ReadFile(dir / "w.win"), "after.win");
  ASSERT_TRUE(before.source && after.source);
  ASSERT_EQ(before.source->cells.size(), after.source->cells.size());
  int changed = 0;
  for (std::size_t i = 0; i < before.source->cells.size(); i += 2) {
    EXPECT_EQ(after.source->cells[i], before.source->cells[i]);
    const std::uint8_t was = before.source->cells[i + 1];
    EXPECT_EQ(after.source->cells[i + 1], was == 0x0C ? 0x1C : was) << i / 2;
    changed += was == 0x0C ? 1 : 0;
  }
  EXPECT_EQ(changed, 24);
  fs::remove_all(dir);
}

// Blocks: "abc" copied with the row under it, pasted lower down, the pasted text recoloured,
// the original cut away (blanks in the current colour), and a fill with the last character.
TEST(PainterFileTest, BlocksAreCopiedPastedRecolouredCutAndFilled) {
  const fs::path dir = WorkDir("blocks");
  std::ofstream(dir / "keys") << "\"abc\" Home F7 Right Right Down AltK\n"  // copy 3 x 2
                                 "Down Down AltV\n"                         // paste at 2,3
                                 "F7 Right Right F9 AltR\n"                 // recolour in 2F
                                 "Home Up Up Up F7 Right Right AltD\n"      // cut row 0
                                 "Down*6 \"z\" Left F7 Right AltF\n"        // fill z at 1-2,6
                                 "F2 Esc\n";
  ASSERT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                       (dir / "keys").string() + " " + (dir / "b.win").string()),
            0);
  const WindowSourceResult parsed = ParseWindowSource(ReadFile(dir / "b.win"), "b.win");
  ASSERT_TRUE(parsed.source);
  const WindowSource& w = *parsed.source;
  auto cell = [&](int col, int row) {
    const auto i = static_cast<std::size_t>(row * w.Width() + col) * 2;
    return std::pair{w.cells[i], w.cells[i + 1]};
  };
  using C = std::pair<std::uint8_t, std::uint8_t>;
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(cell(c, 0), (C{' ', 0x2F})) << "cut " << c;
    EXPECT_EQ(cell(2 + c, 3), (C{static_cast<std::uint8_t>("abc"[c]), 0x2F})) << "pasted " << c;
    EXPECT_EQ(cell(2 + c, 4), (C{0x00, 0x1F})) << "pasted " << c;
  }
  EXPECT_EQ(cell(1, 3), (C{0x00, 0x1F}));  // beside the paste: as it was
  EXPECT_EQ(cell(1, 6), (C{0x00, 0x1F}));
  EXPECT_EQ(cell(2, 6), (C{'z', 0x2F}));
  EXPECT_EQ(cell(3, 6), (C{'z', 0x2F}));
  EXPECT_EQ(cell(4, 6), (C{0x00, 0x1F}));
  fs::remove_all(dir);
}

// Lines drawn with the arrows join what they meet: a turn makes a corner, a double line down
// from a single one a tee, a single line across a double one a cross, a line into the side of
// another a tee; a line that ends is straight to its end.
TEST(PainterFileTest, LinesJoinAtCornersTeesAndCrosses) {
  const fs::path dir = WorkDir("lines");
  std::ofstream(dir / "keys") << "F3 Right*4 Down*2\n"  // single: along, turn down
                                 "F3 F3 Left Left Up Up F3 F3 Down Down\n"  // double, down through
                                 "F3 Up Left Left F3 Right*4\n"             // single, across both
                                 "F2 Esc\n";
  ASSERT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                       (dir / "keys").string() + " " + (dir / "l.win").string()),
            0);
  const WindowSourceResult parsed = ParseWindowSource(ReadFile(dir / "l.win"), "l.win");
  ASSERT_TRUE(parsed.source);
  const WindowSource& w = *parsed.source;
  const std::array<std::u32string, 3> expected = {U"──╥─┐", U"──╫─┤", U"\u2400\u2400║\u2400│"};
  for (int r = 0; r < 3; ++r) {
    std::u32string row;
    for (int c = 0; c < 5; ++c) {
      const std::uint8_t ch = w.cells[static_cast<std::size_t>(r * w.Width() + c) * 2];
      row += ch == 0 ? U'\u2400' : Cp437ToUnicode(ch);
    }
    EXPECT_TRUE(row == expected[static_cast<std::size_t>(r)]) << "row " << r;
  }
  fs::remove_all(dir);
}

TEST(PainterFileTest, AFileWithFaultsIsRefusedWithItsLine) {
  const fs::path dir = WorkDir("bad");
  std::ofstream(dir / "bad.win") << "collection demo\nnumber 0\n";
  const std::string err = (dir / "err").string();
  EXPECT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless " +
                       (dir / "bad.win").string() + " 2> " + err),
            1);
  const std::string text = ReadFile(err);
  EXPECT_NE(text.find("bad.win:2:8: error: window numbers run from 1 to 32767"), std::string::npos)
      << text;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
