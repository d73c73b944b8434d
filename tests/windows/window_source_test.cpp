// Window sources: the parser's cells for a good source, the place and words of every kind of
// fault, and muntrago itself, which must stop with that place and write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tool_paths.h"
#include "windows/window_source.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(QX_SOURCE_DIR) / "tests/windows/fixtures";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

WindowSourceResult ParseFixture(const std::string& name) {
  return ParseWindowSource(ReadFile(kFixtures / name), name);
}

TEST(WindowSourceTest, GoodSourceGivesHeaderAndCells) {
  const WindowSourceResult r = ParseFixture("good.win");
  ASSERT_FALSE(r.error) << r.error->Describe();
  const WindowSource& s = *r.source;
  EXPECT_EQ(s.collection, WindowCollection::kDemo);
  EXPECT_EQ(s.number, 7);
  EXPECT_EQ(s.entry_name, "TEST.WIN    ");
  EXPECT_EQ(s.class_letter, 'W');
  EXPECT_EQ((std::array{s.x1, s.y1, s.x2, s.y2}), (std::array{5, 4, 7, 5}));
  // ┌─┐ / └░┘ in 1Fh, the middle of the lower row a transparent cell.
  const std::vector<std::uint8_t> cells{0xDA, 0x1F, 0xC4, 0x1F, 0xBF, 0x1F,
                                        0xC0, 0x1F, 0xB0, 0x65, 0xD9, 0x1F};
  EXPECT_EQ(s.cells, cells);
}

TEST(WindowSourceTest, NulCellsAndSurplusAreAskedForByName) {
  std::string text = ReadFile(kFixtures / "good.win");
  text.replace(text.find("|└░┘|"), std::string("|└░┘|").size(), "|└␀┘|");
  text.replace(text.find("rect       5 4 7 5"), 18,
               "rect       5 4 7 5\nsurplus    attr-token char-token");
  const WindowSourceResult r = ParseWindowSource(text, "t.win");
  ASSERT_FALSE(r.error) << r.error->Describe();
  EXPECT_EQ(r.source->cells[8], 0x00);
  EXPECT_EQ(r.source->cells[9], 0x65);
  const PackedSurplus& s = r.source->surplus;
  EXPECT_EQ((std::array{s.char_run, s.char_token, s.attr_run, s.attr_token}),
            (std::array{false, true, false, true}));

  // A window without the line has none.
  const WindowSourceResult plain = ParseFixture("good.win");
  ASSERT_FALSE(plain.error);
  EXPECT_FALSE(plain.source->surplus.Any());
}

TEST(WindowSourceTest, FaultsAreReportedWhereTheyStand) {
  struct Case {
    const char* file;
    int line, column;
    const char* message;
  };
  const Case cases[] = {
      {"row-too-long.win", 10, 5, "row has 4 cells, the rectangle is 3 wide"},
      {"row-too-short.win", 9, 4, "row has 2 cells, the rectangle is 3 wide"},
      {"no-cp437-glyph.win", 9, 3, "U+2603 '☃' has no code page 437 character"},
      {"colour-not-in-legend.win", 14, 3, "colour letter 'q' is not in the legend"},
      {"rect-taller-than-layers.win", 11, 1, "the character layer has 2 rows, the rectangle 3"},
      {"bad-attribute.win", 17, 3, "expected the attribute as two hex digits"},
      {"missing-fence.win", 10, 5, "a layer row ends with '|'"},
  };
  for (const Case& c : cases) {
    const WindowSourceResult r = ParseFixture(c.file);
    ASSERT_TRUE(r.error) << c.file;
    EXPECT_FALSE(r.source) << c.file;
    EXPECT_EQ(r.error->Describe(), std::string(c.file) + ":" + std::to_string(c.line) + ":" +
                                       std::to_string(c.column) + ": error: " + c.message);
  }
}

TEST(WindowSourceTest, HeaderFaults) {
  const std::string good = ReadFile(kFixtures / "good.win");
  struct Case {
    std::string from, to;
    int line, column;
    const char* words;
  };
  const Case cases[] = {
      {"rect       5 4 7 5", "rect       5 4 7 5 9", 6, 20, "unexpected text"},
      {"rect       5 4 7 5", "rect       79 4 81 5", 6, 12, "80 x 25 screen"},
      {"name       TEST.WIN", "name       MUCH-TOO-LONG.WIN", 4, 24, "at most 12"},
      {"class      W", "class      Q", 5, 12, "class must be W"},
      {"number     7", "number     seven", 3, 12, "window number"},
      {"collection demo", "collection menus", 2, 12, "'demo' or 'colormap'"},
      {"class      W\n", "", 18, 1, "no 'class' line"},
      {"legend\n", "legend\nlegend\n", 17, 1, "already given on line 16"},
      {"~ 65  transparent", "A 65  transparent", 18, 1, "legend letter 'A' was already given"},
      {"colours\n", "size 3\ncolours\n", 12, 1, "unknown line 'size'"},
      // The last cell is a corner, whose token has no count to run on.
      {"rect       5 4 7 5", "rect       5 4 7 5\nsurplus    char-run", 7, 12,
       "char-run needs a last cell of NUL, blank"},
      {"rect       5 4 7 5", "rect       5 4 7 5\nsurplus    attr-run extra", 7, 21,
       "one or more of char-run, char-token, attr-run and attr-token"},
      {"rect       5 4 7 5", "rect       5 4 7 5\nsurplus    attr-run attr-run", 7, 21,
       "'attr-run' is given twice"},
      {"rect       5 4 7 5", "rect       5 4 7 5\nsurplus", 7, 8, "expected the kinds"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const WindowSourceResult r = ParseWindowSource(text, "t.win");
    ASSERT_TRUE(r.error) << c.to;
    EXPECT_EQ(r.error->line, c.line) << c.to << ": " << r.error->Describe();
    EXPECT_EQ(r.error->column, c.column) << c.to << ": " << r.error->Describe();
    EXPECT_NE(r.error->message.find(c.words), std::string::npos) << r.error->Describe();
  }
}

TEST(WindowSourceTest, RectanglesOffTheScreenAreRefused) {
  const std::string text = "collection demo\nnumber 1\nname BIG.WIN\nclass F\nrect 1 1 80 26\n";
  const WindowSourceResult r = ParseWindowSource(text, "big.win");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->line, 5);
}

// Runs muntrago with `args` in the fixtures folder; returns its exit code and standard error.
int RunMuntrago(const std::string& args, std::string& err) {
  const fs::path errf = fs::temp_directory_path() / ("qx-muntrago-" + std::to_string(getpid()));
  const std::string cmd = "cd " + kFixtures.string() + " && " + QX_MUNTRAGO_BINARY + " " + args +
                          " 2> " + errf.string();
  const int status = std::system(cmd.c_str());
  err = ReadFile(errf);
  fs::remove(errf);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MuntragoTest, StopsWithTheFaultsPlacesAndWritesNothing) {
  const fs::path out = fs::temp_directory_path() / ("qx-muntrago-out-" + std::to_string(getpid()));
  fs::remove(out);
  std::string err;
  EXPECT_EQ(
      RunMuntrago("-o " + out.string() + " good.win no-cp437-glyph.win row-too-long.win", err), 1);
  EXPECT_NE(err.find("no-cp437-glyph.win:9:3: error: U+2603"), std::string::npos) << err;
  EXPECT_NE(err.find("row-too-long.win:10:5: error: row has 4 cells"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out));

  EXPECT_EQ(RunMuntrago("-o " + out.string() + " good.win same-number.win", err), 1);
  EXPECT_NE(err.find("same-number.win:3:1: error: demo window 7 is also defined in good.win:3"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(out));

  EXPECT_EQ(RunMuntrago("-o " + out.string() + " good.win", err), 0) << err;
  const std::string generated = ReadFile(out);
  EXPECT_NE(generated.find("{WindowCollection::kDemo, 7, 0, "), std::string::npos);
  fs::remove(out);
}

}  // namespace
}  // namespace qx::test
