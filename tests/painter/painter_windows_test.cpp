// The painter's own windows, run headless from key scripts: the picker of all 256 characters,
// the colour window laid out as the colour-map editor's colour menu, the choice of frame
// styles for a block, the window's rectangle moved and sized, the preview with the seven
// effects, and the painter on screens of 25, 43 and 50 rows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/window_source.h>
#include "painter/painter_run.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using paint_run::Paint;
using paint_run::Saved;
using paint_run::SavedCell;
using paint_run::ScreenAfterKey;
using paint_run::Script;
using paint_run::WorkDir;
using C = std::pair<std::uint8_t, std::uint8_t>;
using G = std::pair<char32_t, std::uint8_t>;

constexpr int kX1 = 21, kY1 = 7, kX2 = 60, kY2 = 18;  // a new window's rectangle
constexpr std::uint8_t kNewAttr = 0x1F;

// The picker shows all 256 characters, the chosen one marked; Enter writes it at the cursor,
// which steps on, and the picker opens again where it was left.
TEST(PainterWindowsTest, ACharacterChosenInThePickerLandsInTheWindow) {
  const fs::path dir = WorkDir("picker");
  // From A (41h) four rows of 32 down and one right: C2h; the second time one left: C1h.
  const std::vector<std::string> keys = {"AltC",  "Down", "Down", "Down",  "Down", "Right",
                                         "Enter", "AltC", "Left", "Enter", "F2",   "Esc"};
  ASSERT_EQ(Paint(dir, Script(keys), dir / "p.win"), 0);
  const WindowSource w = Saved(dir / "p.win");
  ASSERT_EQ(w.Width(), kX2 - kX1 + 1);
  EXPECT_EQ(SavedCell(w, 0, 0), (C{0xC2, kNewAttr}));
  EXPECT_EQ(SavedCell(w, 1, 0), (C{0xC1, kNewAttr}));
  EXPECT_EQ(SavedCell(w, 2, 0), (C{0x00, kNewAttr}));

  // The picker while C2h is chosen: 32 characters a row, that one in white on red.
  const paint_run::Dump picker = ScreenAfterKey(dir, 6);
  const int x = 24, y = 7;  // where character 0 stands
  EXPECT_EQ(picker.At(x + 0xC2 % 32, y + 0xC2 / 32), (G{U'┬', 0x4F}));
  EXPECT_EQ(picker.At(x + 0xC1 % 32, y + 0xC1 / 32), (G{U'┴', 0x1F}));
  EXPECT_EQ(picker.At(x + 0x41 % 32, y + 0x41 / 32), (G{U'A', 0x1F}));
  EXPECT_EQ(picker.At(x + 31, y + 7), (G{Cp437ToUnicode(0xFF), 0x1F}));
  fs::remove_all(dir);
}

// The colour window is the colour-map editor's colour menu at its place: foreground r on
// background c is the block at (55 + 3c, 4 + r), the colour cursor the editor's box round it;
// the colour it stands for is shown in the menu and on the status line as it moves.
TEST(PainterWindowsTest, TheColourWindowIsLaidOutAsTheColourMapEditorsMenu) {
  const fs::path dir = WorkDir("colours-shown");
  // From white on blue: up three rows to light red, right one column to green.
  const std::vector<std::string> keys = {"F4", "Up", "Up", "Up", "Right", "Esc", "Esc"};
  ASSERT_EQ(Paint(dir, Script(keys), dir / "c.win"), 0);
  const paint_run::Dump menu = ScreenAfterKey(dir, 5);
  EXPECT_EQ(menu.Text(53, 2, 26), U"─────── Color Menu ───────");
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 16; ++r) {
      if (c == 2 && (r == 11 || r == 13)) continue;  // under the colour cursor's edges
      const auto attr = static_cast<std::uint8_t>(c * 16 + r);
      EXPECT_EQ(menu.At(55 + 3 * c, 4 + r), (G{U'■', attr})) << c << "," << r;
    }
  }
  const int bx = 53 + 3 * 2, by = 3 + 12;  // the colour cursor on light red on green
  EXPECT_EQ(menu.At(bx, by), (G{U'┌', 0x0F}));
  EXPECT_EQ(menu.At(bx + 4, by + 2), (G{U'┘', 0x0F}));
  EXPECT_EQ(menu.At(bx + 2, by + 1), (G{U'■', 0x2C}));  // the block shows through the box
  EXPECT_EQ(menu.At(54, 20), (G{U' ', 0x2C}));          // the sample
  EXPECT_EQ(menu.Text(58, 20, 14), U" attribute 2Ch");
  const std::u32string status = menu.glyphs[24];
  EXPECT_NE(status.find(U"2C light red on green"), std::u32string::npos);
  EXPECT_EQ(menu.Text(54, 21, 24), U"Arrows choose a colour  ");

  // Esc leaves the colour as it was.
  const paint_run::Dump after = ScreenAfterKey(dir, 6);
  EXPECT_NE(after.glyphs[24].find(U"1F white on blue"), std::u32string::npos);
  fs::remove_all(dir);
}

// A colour chosen in the colour window becomes the current one: the next character typed has
// it. F4 means backgrounds 8-15 (the blink bit), F5 takes only the foreground and F6 only the
// background, keeping the rest of the current colour (white on blue).
TEST(PainterWindowsTest, AColourChosenInTheColourWindowIsTypedWith) {
  struct Case {
    const char* keys;
    std::uint8_t typed_in;
  };
  const std::array<Case, 6> cases = {{
      {"F4 Up*3 Right Enter", 0x2C},              // light red on green
      {"F4 Down Right*10 Enter", 0x7F},           // at the edges it stays: white on light grey
      {"F4 F4 Enter", 0x9F},                      // white on blue, blinking
      {"F4 Right*3 F5 Up Enter", 0x1E},           // the foreground only: yellow, still on blue
      {"F4 Up*9 F6 Right Right F4 Enter", 0xBF},  // the background only: cyan + 8, still white
      {"F4 Up Left Esc", 0x1F},                   // left: as it was
  }};
  for (const Case& c : cases) {
    const fs::path dir = WorkDir("colours");
    ASSERT_EQ(Paint(dir, std::string(c.keys) + " \"a\" F2 Esc", dir / "c.win"), 0) << c.keys;
    const WindowSource w = Saved(dir / "c.win");
    ASSERT_GT(w.Width(), 1) << c.keys;
    EXPECT_EQ(SavedCell(w, 0, 0), (C{'a', c.typed_in})) << c.keys;
    fs::remove_all(dir);
  }
}

// A marked block is framed in any of the six frame types, chosen by its sample: the lines
// join what they cross (single, double and the mixed ones alike), blanks and blocks are
// written over what is there. The framing is undone like any change; Esc in the choice
// keeps the mark.
TEST(PainterWindowsTest, BlocksAreFramedInEachFrameStyle) {
  // Clockwise from the upper-left corner, then the left edge.
  const std::array<std::u32string, 6> frames = {U"        ", U"┌─┐│┘─└│", U"▄█▄█▀█▀█",
                                                U"╔═╗║╝═╚║", U"╒═╕│╛═╘│", U"╓─╖║╜─╙║"};
  const fs::path dir = WorkDir("frames");
  std::vector<std::string> keys;
  auto add = [&](std::initializer_list<std::string> more) { keys.insert(keys.end(), more); };
  auto repeat = [&](const std::string& key, int n) {
    for (int i = 0; i < n; ++i) keys.push_back(key);
  };
  // Blocks 5 x 3 side by side from (0, 0), six columns apart, each in the next type.
  for (int t = 0; t < 6; ++t) {
    add({"F7"});
    repeat("Right", 4);
    repeat("Down", 2);
    add({"F7", "\"" + std::to_string(t) + "\"", "Enter"});
    repeat("Up", 2);
    repeat("Right", 2);
  }
  // A single frame at (0, 4)-(8, 8), and a double-across single-down one at (4, 6)-(12, 10)
  // over it, chosen with the arrows from the single one.
  add({"Home"});
  repeat("Down", 4);
  add({"F7"});
  repeat("Right", 8);
  repeat("Down", 4);
  add({"F7", "\"1\"", "Enter"});
  repeat("Left", 4);
  repeat("Up", 2);
  add({"F7"});
  repeat("Right", 8);
  repeat("Down", 4);
  add({"F7", "Right", "Right", "Right", "Enter"});
  // Blocks at (30, 8)-(34, 10): the choice left with Esc, the cursor moved on, framed; undone.
  add({"Home", "Up", "Up"});
  repeat("Right", 30);
  add({"F7", "Right", "F7", "Esc"});
  repeat("Right", 3);
  repeat("Down", 2);
  add({"F7", "\"2\"", "Enter"});
  const std::size_t framed = keys.size();
  add({"CtrlZ", "F2", "Esc"});
  ASSERT_EQ(Paint(dir, Script(keys), dir / "f.win"), 0);
  const WindowSource w = Saved(dir / "f.win");
  ASSERT_EQ(w.Width(), kX2 - kX1 + 1);
  auto glyph = [&](int col, int row) {
    const auto [ch, attr] = SavedCell(w, col, row);
    EXPECT_EQ(attr, kNewAttr) << col << "," << row;
    return ch == 0 ? U'␀' : Cp437ToUnicode(ch);
  };
  for (std::size_t t = 0; t < frames.size(); ++t) {
    const std::u32string& f = frames[t];
    const int c = static_cast<int>(t) * 6;
    std::u32string drawn = {glyph(c, 0),     glyph(c + 2, 0), glyph(c + 4, 0), glyph(c + 4, 1),
                            glyph(c + 4, 2), glyph(c + 2, 2), glyph(c, 2),     glyph(c, 1)};
    EXPECT_TRUE(drawn == f) << "type " << t;
    EXPECT_EQ(glyph(c + 1, 0), f[1]) << "type " << t;
    EXPECT_EQ(glyph(c + 3, 2), f[5]) << "type " << t;
    EXPECT_EQ(glyph(c + 2, 1), U'␀') << "type " << t;  // the inside stays
  }
  EXPECT_EQ(glyph(8, 6), U'╪');  // double across single down
  EXPECT_EQ(glyph(4, 8), U'┼');  // single down single across
  EXPECT_EQ(glyph(4, 6), U'╒');
  EXPECT_EQ(glyph(12, 10), U'╛');
  EXPECT_EQ(glyph(8, 4), U'┐');

  // The blocks were framed from the mark kept through Esc, and the undo took them away.
  const paint_run::Dump blocks = ScreenAfterKey(dir, framed);
  EXPECT_EQ(blocks.At(kX1 + 30, kY1 + 8), (G{U'▄', kNewAttr}));
  EXPECT_EQ(blocks.At(kX1 + 34, kY1 + 10), (G{U'▀', kNewAttr}));
  for (int c = 30; c <= 34; ++c) EXPECT_EQ(glyph(c, 8), U'␀') << c;
  fs::remove_all(dir);
}

// The window's rectangle: moved with the arrows (as far as the screen's edge) and sized with
// Shift and the arrows; the cells keep their places from the top-left corner, those that come
// in are NULs in the current colour, those cut off are gone. The header saved says where.
TEST(PainterWindowsTest, TheWindowsRectangleIsMovedAndSized) {
  const fs::path dir = WorkDir("rect");
  std::vector<std::string> keys = {"\"A\"",  "End",         "\"Z\"",       "AltW", "Right*30",
                                   "Down*2", "ShiftLeft*5", "ShiftDown*2", "Enter"};
  const std::size_t moved = 1 + 1 + 1 + 1 + 30 + 2 + 5 + 2 + 1;
  keys.insert(keys.end(), {"F2", "Esc"});
  ASSERT_EQ(Paint(dir, Script(keys), dir / "r.win"), 0);
  const WindowSource w = Saved(dir / "r.win");
  EXPECT_EQ((std::array{w.x1, w.y1, w.x2, w.y2}), (std::array{41, 9, 75, 22}));
  ASSERT_EQ(w.cells.size(), std::size_t{35} * 14 * 2);
  EXPECT_EQ(SavedCell(w, 0, 0), (C{'A', kNewAttr}));
  for (int c = 1; c < 35; ++c) EXPECT_EQ(SavedCell(w, c, 0), (C{0, kNewAttr})) << c;  // no Z
  EXPECT_EQ(SavedCell(w, 34, 13), (C{0, kNewAttr}));

  const paint_run::Dump screen = ScreenAfterKey(dir, moved);
  EXPECT_EQ(screen.At(41, 9), (G{U'A', kNewAttr}));
  EXPECT_EQ(screen.At(40, 9), (G{U'▒', 0x08}));  // the backdrop round it
  EXPECT_EQ(screen.At(76, 9), (G{U'▒', 0x08}));
  EXPECT_EQ(screen.At(75, 22).second, kNewAttr);
  EXPECT_EQ(screen.At(75, 23), (G{U'▒', 0x08}));
  EXPECT_EQ(screen.At(kX1, kY1), (G{U'▒', 0x08}));  // where it stood
  fs::remove_all(dir);
}

// The preview shows the window at its rectangle with each of the seven effects in turn, the
// effect named on the bottom row, over the backdrop chosen (B there takes the next one and
// shows the effect again); after the seventh the painter is back as it was, on that backdrop.
TEST(PainterWindowsTest, ThePreviewRunsThroughTheSevenEffectsOnTheChosenBackdrop) {
  const std::array<std::u32string, 7> names = {
      U"explode",           U"curtain open", U"curtain close", U"vertical blinds",
      U"horizontal blinds", U"fade",         U"fade"};
  const fs::path dir = WorkDir("preview");
  // A window with something in it, the blank backdrop, the preview; B at the second effect.
  std::vector<std::string> keys = {"\"Hi\"", "Down", "F9", "\"there\"", "AltB", "AltP"};
  const std::size_t before = 2 + 1 + 1 + 5 + 1;  // the painter's screen before the preview
  const std::size_t first = before + 1;
  keys.insert(keys.end(), {"Space", "\"b\"", "Space*5", "Space", "Esc", "\"n\""});
  ASSERT_EQ(Paint(dir, Script(keys), dir / "v.win"), 0);
  const paint_run::Dump painter = ScreenAfterKey(dir, before);

  // Key waits: effect 1 on the blank backdrop, effect 2 on it, effect 2 again on the next, 3-7.
  struct Wait {
    int effect;
    G backdrop;
  };
  std::vector<Wait> waits = {{1, {U' ', 0x07}}, {2, {U' ', 0x07}}};
  for (int e = 2; e <= 7; ++e) waits.push_back({e, {U'░', 0x13}});
  for (std::size_t i = 0; i < waits.size(); ++i) {
    const paint_run::Dump shown = ScreenAfterKey(dir, first + i);
    const int e = waits[i].effect;
    const std::u32string line =
        U" Effect " + std::u32string(1, static_cast<char32_t>(U'0' + e)) + U" of 7: ";
    const std::u32string& name = names[static_cast<std::size_t>(e - 1)];
    EXPECT_EQ(shown.Text(1, 25, line.size()), line) << i;
    EXPECT_EQ(shown.Text(1 + static_cast<int>(line.size()), 25, name.size()), name) << i;
    EXPECT_EQ(shown.At(1, 1), waits[i].backdrop) << i;
    EXPECT_EQ(shown.At(80, 24), waits[i].backdrop) << i;
    EXPECT_EQ(shown.At(kX1 - 1, kY1), waits[i].backdrop) << i;
    for (int r = kY1; r <= kY2; ++r) {
      for (int c = kX1; c <= kX2; ++c) {
        ASSERT_EQ(shown.At(c, r), painter.At(c, r)) << "wait " << i << " at " << c << "," << r;
      }
    }
  }
  // Back in the painter: its screen, on the new backdrop, and nothing in the window changed.
  const paint_run::Dump back = ScreenAfterKey(dir, first + waits.size());
  EXPECT_EQ(back.glyphs[24], painter.glyphs[24]);
  EXPECT_EQ(back.attrs[24], painter.attrs[24]);
  for (int r = 1; r < 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = c >= kX1 && c <= kX2 && r >= kY1 && r <= kY2;
      ASSERT_EQ(back.At(c, r), inside ? painter.At(c, r) : G(U'░', 0x13)) << c << "," << r;
    }
  }
  fs::remove_all(dir);
}

// On screens of 25, 43 and 50 rows the window stands at its rectangle and the status line on
// the bottom row. Moved down as far as it goes, the window ends on row 25, where a source's
// rectangle ends: on 25 rows the status line goes to the top, out of its way.
TEST(PainterWindowsTest, ThePainterUsesScreensOf25_43And50Rows) {
  struct Case {
    int rows, status_row;
  };
  for (const Case c : {Case{25, 1}, Case{43, 43}, Case{50, 50}}) {
    const int rows = c.rows;
    const fs::path dir = WorkDir("rows" + std::to_string(rows));
    const std::vector<std::string> keys = {"\"Q\"", "AltW", "Down*60", "Enter", "F2", "Esc"};
    ASSERT_EQ(
        Paint(dir, Script(keys), dir / "t.win", "--adapter vga --rows " + std::to_string(rows)), 0)
        << rows;
    const paint_run::Dump start = ScreenAfterKey(dir, 1);
    ASSERT_EQ(start.rows, rows);
    EXPECT_EQ(start.At(kX1, kY1), (G{U'Q', kNewAttr})) << rows;
    EXPECT_EQ(start.At(kX2, kY2).second, kNewAttr) << rows;
    EXPECT_EQ(start.At(kX1, kY2 + 1), (G{U'▒', 0x08})) << rows;
    EXPECT_EQ(start.At(80, rows - 1), (G{U'▒', 0x08})) << rows;
    EXPECT_EQ(start.Text(1, rows, 7), U" t.win*") << rows;

    const paint_run::Dump moved = ScreenAfterKey(dir, 1 + 1 + 60 + 1);
    const int top = 25 - (kY2 - kY1);
    EXPECT_EQ(moved.At(kX1, top), (G{U'Q', kNewAttr})) << rows;
    EXPECT_EQ(moved.At(kX1, top - 1), (G{U'▒', 0x08})) << rows;
    EXPECT_EQ(moved.Text(1, c.status_row, 7), U" t.win*") << rows;
    if (rows > 25) {
      EXPECT_EQ(moved.At(kX1, 25).second, kNewAttr) << rows;
      EXPECT_EQ(moved.At(kX1, 26), (G{U'▒', 0x08})) << rows;
    }

    const WindowSource w = Saved(dir / "t.win");
    EXPECT_EQ((std::array{w.x1, w.y1, w.x2, w.y2}), (std::array{kX1, top, kX2, 25})) << rows;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace qx::test
