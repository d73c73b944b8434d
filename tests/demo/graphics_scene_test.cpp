// The graphics scene in headless runs: the picture at its key wait (from the PNG dump) on each
// adapter with a graphics mode, the text screen it leaves behind with the rows of before, the
// text-mode fallback elsewhere, and the silent end when the graphics mode cannot be had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/demo/graphics_scene.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/graph/graph.h>
#include <quorvantix/platform/graph/stroked_font.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include "golden_keys.h"
#include "support/file_text.h"
#include "support/machine_fixture.h"
#include "support/png_reader.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

struct SceneCase {
  AdapterKind adapter;
  const char* name;
  unsigned width, height, colors;
  int window;      // 121 or 122
  unsigned box_h;  // character box height
  std::uint8_t mode;
};

// The plain cells of a library window.
std::vector<std::uint8_t> PlainCells(int number) {
  const WindowImage* w = GetDemoWindow(number);
  EXPECT_NE(w, nullptr);
  std::vector<std::uint8_t> plain(kImageHeaderSize + CellBytes(w));
  ExpandImage(w, AsImage(plain.data()));
  return plain;
}

class GraphicsSceneTest : public MachineTest {
 protected:
  fs::path StartDemo(AdapterKind adapter, std::string_view keys, int rows = 25) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "qx-graphics-scene-" + std::to_string(getpid()) + "-" + info->name();
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    MachineConfig c;
    c.adapter = adapter;
    c.rows = rows;
    auto parsed = ParseKeyScript(keys);
    Machine::Boot(c, HeadlessDumpingTo(parsed.keys, dir));
    EXPECT_TRUE(DemoStartUp());
    ClearScn();
    return dir;
  }
  HeadlessFrontend& Headless() { return static_cast<HeadlessFrontend&>(machine().frontend()); }
};

class GraphicsModeScene : public GraphicsSceneTest,
                          public ::testing::WithParamInterface<SceneCase> {};

TEST_P(GraphicsModeScene, NamePixelsAndWindowAtTheKeyWaitThenTextModeAgain) {
  const SceneCase& c = GetParam();
  const fs::path dir = StartDemo(c.adapter, "Enter");
  GraphicsScene();
  EXPECT_EQ(Headless().Waits(), 1);
  EXPECT_EQ(Headless().KeysLeft(), 0u);
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);  // back in the text mode of before
  EXPECT_FALSE(ViewDisplay(machine()).graphics);
  EXPECT_EQ(BiosWord(bda::kCursorShape) >> 8, 0x20);  // cursor hidden

  ASSERT_TRUE(fs::exists(dir / "0001.png"));
  const DecodedPng png = ReadPng(dir / "0001.png");
  ASSERT_EQ(png.width, c.width);
  ASSERT_EQ(png.height, c.height);
  ASSERT_EQ(png.palette.size(), c.colors);
  const auto at = [&](unsigned x, unsigned y) { return png.pixels[y * png.width + x]; };

  // The window's cells, drawn last, read back from the picture as themselves.
  const std::vector<std::uint8_t> plain = PlainCells(c.window);
  const WindowImage* w = AsImage(plain.data());
  const auto inside = [&](unsigned x, unsigned y) {
    const unsigned col = x / 8 + 1, row = y / c.box_h + 1;
    return col >= X1(w) && col <= X2(w) && row >= Y1(w) && row <= Y2(w);
  };
  // Exactly: the character's pixels in the foreground colour, the rest in the background one,
  // both cut to the mode's colours; random pixels were drawn before the window.
  const GraphicsMode* g = FindGraphicsMode(machine().adapter(), c.mode);
  ASSERT_NE(g, nullptr);
  unsigned lit_cells = 0;
  for (int row = Y1(w); row <= Y2(w); ++row) {
    for (int col = X1(w); col <= X2(w); ++col) {
      const std::uint8_t* cell = ImageCell(w, col, row);
      const std::uint8_t ch = cell[0], attr = cell[1];
      if (attr == 0x65 && ch == 0xB0) continue;
      const bool shadow = attr == 0x65 && ch == 0xDB;
      const unsigned bg = shadow ? 0 : (attr >> 4) & (c.colors - 1);
      const unsigned fg = (attr & 15) & (c.colors - 1);
      const bool text = !shadow && attr % 17 != 0;
      for (unsigned y = 0; y < c.box_h; ++y) {
        const std::uint8_t bits = GlyphRow(machine(), *g, ch, y);
        for (unsigned x = 0; x < 8; ++x) {
          const bool on = text && (bits & (0x80 >> x)) != 0;
          ASSERT_EQ(at((col - 1) * 8 + x, (row - 1) * c.box_h + y), on ? fg : bg)
              << "cell " << col << "," << row << " pixel " << x << "," << y;
        }
      }
      if (text && fg != bg && ch != ' ') ++lit_cells;
    }
  }
  EXPECT_GT(lit_cells, 20u);

  // The text dump of the same wait reads the window's title back.
  const std::string all = FileText(dir / "0001.txt");
  EXPECT_NE(all.find(c.window == 121 ? "TEXT WINDOWS ON A GRAPHICS SCREEN" : "TEXT IN GRAPHICS"),
            std::string::npos);

  // Pixels are scattered in every colour, never on the last column or row.
  std::vector<unsigned> per_color(c.colors);
  for (unsigned y = 0; y < c.height; ++y)
    for (unsigned x = 0; x < c.width; ++x)
      if (!inside(x, y) && y > 120) ++per_color[at(x, y)];
  for (unsigned col = 1; col < c.colors; ++col) EXPECT_GT(per_color[col], 20u) << col;
  for (unsigned y = 0; y < c.height; ++y) {
    if (!inside(c.width - 1, y)) {
      ASSERT_EQ(at(c.width - 1, y), 0) << "pixel on MaxX at " << y;
    }
  }
  for (unsigned x = 0; x < c.width; ++x) {
    if (!inside(x, c.height - 1)) {
      ASSERT_EQ(at(x, c.height - 1), 0) << "pixel on MaxY at " << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, GraphicsModeScene,
    ::testing::Values(SceneCase{AdapterKind::kVga, "vga", 640, 480, 16, 121, 16, 0x12},
                      SceneCase{AdapterKind::kEga, "ega", 640, 350, 16, 121, 14, 0x10},
                      SceneCase{AdapterKind::kCga, "cga", 320, 200, 4, 122, 8, 0x04}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(GraphicsSceneTest, NameStandsAtAQuarterOfTheWidthAndRow20OnVga) {
  const fs::path dir = StartDemo(AdapterKind::kVga, "Enter");
  GraphicsScene();
  const DecodedPng png = ReadPng(dir / "0001.png");
  // The name drawn alone at (159, 20) on a fresh screen, as the reference.
  Boot();
  RegisterBGIdriver(EgaVgaDriverData);
  RegisterBGIfont(GothicFontData);
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  InitGraph(driver, mode, "");
  SetTextStyle(bgi::kGothicFont, bgi::kHorizDir, 7);
  SetColor(10);
  MoveTo(159, 20);
  OutText("Belmorandix");
  const Picture& ref = machine().video().picture();
  // Matches of the reference's strokes in the scene's picture, shifted by (dx, dy).
  const auto matches = [&](int dx, int dy) {
    unsigned hit = 0, total = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 640; ++x) {
        if (ref.At(x, y) != 10) continue;
        ++total;
        const int sx = x + dx, sy = y + dy;
        hit += sx >= 0 && sx < 640 && png.pixels[sy * 640 + sx] == 10;
      }
    return static_cast<double>(hit) / total;
  };
  EXPECT_GT(matches(0, 0), 0.9);  // a few strokes lost under random pixels
  for (const auto& [dx, dy] : {std::pair{-2, 0}, std::pair{2, 0}, std::pair{0, 2}}) {
    EXPECT_LT(matches(dx, dy), 0.7) << dx << "," << dy;
  }
}

struct RowsCase {
  const char* name;
  AdapterKind adapter;
  int rows;
  std::uint8_t rows_byte;     // BIOS byte 84h: rows - 1, or 0 without an EGA/VGA BIOS
  std::uint16_t char_height;  // BIOS word 85h
};

class SceneKeepsTheRows : public GraphicsSceneTest,
                          public ::testing::WithParamInterface<RowsCase> {};

// After the picture the text mode of before is back with its font and rows, so that the
// program, which counted its rows at start-up, clears every row the display shows.
TEST_P(SceneKeepsTheRows, TextModeComesBackWithTheRowsTheProgramCounted) {
  const RowsCase& c = GetParam();
  const fs::path dir = StartDemo(c.adapter, "Enter", c.rows);
  ASSERT_EQ(ScreenRows, c.rows);
  GraphicsScene();
  ASSERT_TRUE(fs::exists(dir / "0001.png"));  // the key wait was on the picture
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), c.rows_byte);
  EXPECT_EQ(BiosWord(bda::kCharHeight), c.char_height);
  const DisplayView v = ViewDisplay(machine());
  ASSERT_FALSE(v.graphics);
  EXPECT_EQ(v.rows, static_cast<unsigned>(c.rows));

  for (unsigned i = 0; i < v.rows * 80; ++i) Mem().Write16(VideoBase.Linear() + 2 * i, 0x4E78);
  ClearScn();
  const DisplayView after = ViewDisplay(machine());
  for (std::size_t i = 0; i < after.cells.size(); i += 2) {
    ASSERT_EQ(after.cells[i], ' ') << "row " << i / 160 + 1;
    ASSERT_EQ(after.cells[i + 1], TextAttr) << "row " << i / 160 + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, SceneKeepsTheRows,
                         ::testing::Values(RowsCase{"vga25", AdapterKind::kVga, 25, 24, 16},
                                           RowsCase{"vga43", AdapterKind::kVga, 43, 42, 8},
                                           RowsCase{"vga50", AdapterKind::kVga, 50, 49, 8},
                                           RowsCase{"ega25", AdapterKind::kEga, 25, 24, 14},
                                           RowsCase{"ega43", AdapterKind::kEga, 43, 42, 8},
                                           RowsCase{"egastd", AdapterKind::kEgaStd, 25, 24, 8},
                                           RowsCase{"cga", AdapterKind::kCga, 25, 0, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The first line of a screen dump and how many lines follow it.
struct DumpShape {
  std::string head;
  unsigned lines = 0;
};
DumpShape ShapeOf(const fs::path& dump) {
  std::ifstream in(dump);
  DumpShape d;
  std::getline(in, d.head);
  for (std::string line; std::getline(in, line);) ++d.lines;
  return d;
}

// The program itself on a VGA started with 43 rows, played through with the golden run's keys:
// every text screen it shows, from the first to the last, before the graphics scene and after,
// has those 43 rows.
TEST(GraphicsSceneRun, EveryTextScreenOfA43RowVgaRunHas43Rows) {
  const fs::path dir = fs::temp_directory_path() / ("qx-rows43-run-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "keys") << kGoldenKeys << "\n";
  const std::string command = std::string(QX_DEMO_BINARY) +
                              " --frontend headless --adapter vga --rows 43 --keys " +
                              (dir / "keys").string() + " --dump-dir " + (dir / "dumps").string() +
                              " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::vector<fs::path> dumps;
  for (const auto& e : fs::directory_iterator(dir / "dumps")) {
    if (e.path().extension() == ".txt") dumps.push_back(e.path());
  }
  std::sort(dumps.begin(), dumps.end());  // 0001.txt ... then final.txt
  ASSERT_FALSE(dumps.empty());
  ASSERT_EQ(dumps.back().filename(), "final.txt");
  unsigned before = 0, pictures = 0, after = 0;
  for (const fs::path& dump : dumps) {
    const DumpShape d = ShapeOf(dump);
    if (d.head.rfind("mode 3 ", 0) != 0) {
      ++pictures;
      continue;
    }
    ++(pictures == 0 ? before : after);
    EXPECT_NE(d.head.find("mode 3  cols 80  rows 43  "), std::string::npos)
        << dump.filename() << ": " << d.head;
    EXPECT_EQ(d.lines, 43u + 1 + 43) << dump.filename();
  }
  EXPECT_GT(pictures, 0u);  // the graphics scene was played
  EXPECT_GT(before, 0u);
  EXPECT_GT(after, 0u);
  fs::remove_all(dir);
}

class FallbackScene : public GraphicsSceneTest,
                      public ::testing::WithParamInterface<AdapterKind> {};

TEST_P(FallbackScene, ShowsWindow121InTextModeWithTheFadeAndNoPause) {
  StartDemo(GetParam(), "Enter");
  EffectDelay = 10;
  const Micros start = machine().clock().Now();
  GraphicsScene();
  EXPECT_EQ(Headless().Waits(), 1);
  EXPECT_EQ(EffectDelay, 0);
  // No pause between cells: only the port accesses of the screen services take clock time.
  EXPECT_LT(machine().clock().Now() - start, 1000 * 1000u);
  EXPECT_FALSE(ViewDisplay(machine()).graphics);
  const std::vector<std::uint8_t> plain = PlainCells(121);
  const WindowImage* w = AsImage(plain.data());
  const std::uint32_t base = VideoBase.Linear();
  for (int row = Y1(w); row <= Y2(w); ++row) {
    for (int col = X1(w); col <= X2(w); ++col) {
      const std::uint8_t* cell = ImageCell(w, col, row);
      if (cell[1] == 0x65 && (cell[0] == 0xB0 || cell[0] == 0xDB)) continue;
      ASSERT_EQ(CharAt(col, row, base), cell[0]) << col << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, FallbackScene,
                         ::testing::Values(AdapterKind::kMda, AdapterKind::kHercules,
                                           AdapterKind::kEgaMono));

TEST_F(GraphicsSceneTest, CtrlCAtTheFallbackWaitEndsTheProgram) {
  StartDemo(AdapterKind::kMda, "CtrlC");
  const int code = RunProgram([] { GraphicsScene(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Headless().Waits(), 1);
}

TEST_F(GraphicsSceneTest, WithoutTheGraphicsModeTheSceneEndsSilentlyInTextMode) {
  StartDemo(AdapterKind::kEga, "Enter");
  PrimaryDisplay = kDisplayVga;  // an adapter that claims a VGA it does not have
  Mem().Write16(VideoBase.Linear(), 0x1F41);
  GraphicsScene();
  EXPECT_EQ(Headless().Waits(), 0);
  EXPECT_EQ(Headless().KeysLeft(), 1u);
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);
  EXPECT_EQ(Mem().Read16(VideoBase.Linear()), 0x1F41);
}

TEST(RandomBelow, IsZeroForAnEmptyRangeAndBelowNOtherwise) {
  BootHeadless();
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-5), 0);
  for (int i = 0; i < 200; ++i) {
    EXPECT_LT(RandomBelow(3), 3);
    EXPECT_EQ(RandomBelow(1), 0);
  }
}

}  // namespace
}  // namespace qx::test
