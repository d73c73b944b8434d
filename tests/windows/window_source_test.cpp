// Window sources: the parser's cells for a good source, the place and words of every kind of
// fault, and muntrago itself, which must stop with that place and write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <quorvantix/windows/window_source.h>
#include "tool_paths.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Feeds window sources to the parser and to the command-line tool and checks cells, places and
// messages. Several tests read good.win, replace one piece of its text and expect a fault at a
// known line and column, so adding or removing lines in that fixture moves the expected numbers.
// The set test parses variants of it and compares them with one another. The tool tests run the
// real binary in the fixtures folder and look at its exit code, its output and the files it
// leaves.
const fs::path kFixtures = fs::path(QX_SOURCE_DIR) / "tests/windows/fixtures";

// Binary mode keeps the bytes unchanged, line ends included. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every fault of a parse, one "file:line:column: error: message" a line.
std::string Described(const WindowSourceResult& r) {
  std::string s;
  for (const WindowSourceError& e : r.errors) s += e.Describe() + "\n";
  return s;
}

// The bare name goes in as the file name, so described faults begin with it and not with the path
// of the source tree.
WindowSourceResult ParseFixture(const std::string& name) {
  return ParseWindowSource(ReadFile(kFixtures / name), name);
}

TEST(WindowSourceTest, GoodSourceGivesHeaderAndCells) {
  const WindowSourceResult r = ParseFixture("good.win");
  ASSERT_TRUE(r.source) << Described(r);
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
  // Puts the glyph that asks for a zero character in place of the transparent one. Lengths count
  // bytes, and each of these glyphs takes three in UTF-8, so size() is used and not a count of
  // cells.
  text.replace(text.find("|└░┘|"), std::string("|└░┘|").size(), "|└␀┘|");
  text.replace(text.find("rect       5 4 7 5"), 18,
               "rect       5 4 7 5\nsurplus    attr-token char-token");
  const WindowSourceResult r = ParseWindowSource(text, "t.win");
  ASSERT_TRUE(r.source) << Described(r);
  // Bytes 8 and 9 are the fifth cell, the middle of the lower row. Its attribute still comes from
  // '~' in the colour layer.
  EXPECT_EQ(r.source->cells[8], 0x00);
  EXPECT_EQ(r.source->cells[9], 0x65);
  const PackedSurplus& s = r.source->surplus;
  EXPECT_EQ((std::array{s.char_run, s.char_token, s.attr_run, s.attr_token}),
            (std::array{false, true, false, true}));

  // A window without the line has none.
  const WindowSourceResult plain = ParseFixture("good.win");
  ASSERT_TRUE(plain.source) << Described(plain);
  EXPECT_FALSE(plain.source->surplus.Any());
}

TEST(WindowSourceTest, FaultsAreReportedWhereTheyStand) {
  struct Case {
    const char* file;
    int line, column;
    const char* message;
  };
  // Columns count characters from 1, the opening '|' included. In a rectangle 3 wide a fourth cell
  // stands in column 5, and a row that ends after two is reported at its closing '|' in column 4.
  // The message for the taller rectangle holds a second complete fault line, because that source
  // has two.
  const Case cases[] = {
      {"row-too-long.win", 10, 5, "row has 4 cells, the rectangle is 3 wide"},
      {"row-too-short.win", 9, 4, "row has 2 cells, the rectangle is 3 wide"},
      {"no-cp437-glyph.win", 9, 3, "U+2603 '☃' has no code page 437 character"},
      {"colour-not-in-legend.win", 14, 3, "colour letter 'q' is not in the legend"},
      {"rect-taller-than-layers.win", 11, 1,
       "the character layer has 2 rows, the rectangle 3\n"
       "rect-taller-than-layers.win:15:1: error: the colour layer has 2 rows, the rectangle 3"},
      {"bad-attribute.win", 17, 3, "expected the attribute as two hex digits"},
      {"missing-fence.win", 10, 5, "a layer row ends with '|'"},
  };
  for (const Case& c : cases) {
    const WindowSourceResult r = ParseFixture(c.file);
    EXPECT_FALSE(r.source) << c.file;
    // The faults, and nothing that follows from them.
    EXPECT_EQ(Described(r), std::string(c.file) + ":" + std::to_string(c.line) + ":" +
                                std::to_string(c.column) + ": error: " + c.message + "\n");
  }
}

TEST(WindowSourceTest, HeaderFaults) {
  const std::string good = ReadFile(kFixtures / "good.win");
  struct Case {
    std::string from, to;
    int line, column;
    const char* words;
    std::size_t faults = 1;  // in all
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
      // ... and '~' then is not in the legend.
      {"~ 65  transparent", "A 65  transparent", 18, 1, "legend letter 'A' was already given", 2},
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
    // Without this check a fixture that lost the line would make replace throw instead of naming
    // the case.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const WindowSourceResult r = ParseWindowSource(text, "t.win");
    ASSERT_EQ(r.errors.size(), c.faults) << c.to << ":\n" << Described(r);
    const WindowSourceError& e = r.errors.back();
    EXPECT_EQ(e.line, c.line) << c.to << ": " << e.Describe();
    EXPECT_EQ(e.column, c.column) << c.to << ": " << e.Describe();
    EXPECT_NE(e.message.find(c.words), std::string::npos) << e.Describe();
  }
}

TEST(WindowSourceTest, RectanglesOffTheScreenAreRefused) {
  const std::string text = "collection demo\nnumber 1\nname BIG.WIN\nclass F\nrect 1 1 80 26\n";
  const WindowSourceResult r = ParseWindowSource(text, "big.win");
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(r.errors.front().line, 5);
}

TEST(WindowSourceTest, LayoutFaults) {
  const std::string good = ReadFile(kFixtures / "good.win");
  struct Case {
    std::string from, to;
    int line, column;
    const char* words;
    std::size_t faults;  // in all: 1 when nothing follows from the fault
  };
  // A byte that is not UTF-8 still takes one column: '|' is 1, the corner 2, 0xFF 3.
  const Case cases[] = {
      {"|└░┘|", "|└\xFF┘|", 10, 3, "malformed UTF-8", 1},
      {"\ncolours\n", "\n|abc|\ncolours\n", 12, 1, "a layer row outside 'chars' or 'colours'", 1},
      {"chars\n", "chars x\n", 8, 6, "unexpected text", 1},
      {"|A~A|", "|A~AA|", 14, 5, "row has 4 cells, the rectangle is 3 wide", 1},
      {"number     7", "number     40000", 3, 12, "window numbers run from 1 to 32767", 1},
      {"rect       5 4 7 5", "rect       5 4 x 5", 6, 16, "expected X2 as a decimal number", 1},
      {"class      W", "name       OTHER.WIN\nclass      W", 5, 1,
       "'name' was already given on line 4", 1},
      // Without a legend, or a rectangle, only the missing line is reported: the letters and
      // the layers' shapes cannot be judged.
      {"legend\nA 1F  white on blue\n~ 65  transparent\n", "", 16, 1, "no 'legend' line", 1},
      {"rect       5 4 7 5\n", "", 18, 1, "no 'rect' line", 1},
      // A second layer's rows are passed over with it, not reported as strays.
      {"~ 65  transparent\n", "~ 65  transparent\nchars\n|xyz|\n", 19, 1,
       "'chars' was already given on line 8", 1},
      // An indented line is not read, so what it gives is missing as well.
      {"class      W", "  class      W", 5, 3, "lines begin in column 1", 2},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const WindowSourceResult r = ParseWindowSource(text, "t.win");
    EXPECT_FALSE(r.source) << c.to;
    ASSERT_EQ(r.errors.size(), c.faults) << c.to << ":\n" << Described(r);
    const WindowSourceError& e = r.errors.front();
    EXPECT_EQ(e.line, c.line) << c.to << ": " << e.Describe();
    EXPECT_EQ(e.column, c.column) << c.to << ": " << e.Describe();
    EXPECT_NE(e.message.find(c.words), std::string::npos) << e.Describe();
  }
}

TEST(WindowSourceTest, EveryFaultOfASourceIsReportedInTheOrderOfTheText) {
  // A fault does not stop the parser: the unknown 'shade' line is passed over and the layers after
  // it are still checked. The snowman stands in two rows but gives one fault with a count, while
  // 'q' and '~' are different letters and give one each.
  const std::string text =
      "collection demo\n"
      "number     0\n"
      "name       TWO WORDS\n"
      "class      W\n"
      "rect       1 1 3 2\n"
      "shade      on\n"
      "chars\n"
      "|┌☃┐|\n"
      "|└☃┘|\n"
      "colours\n"
      "|AAA|\n"
      "|Aq~|\n"
      "legend\n"
      "A 1F\n";
  const WindowSourceResult r = ParseWindowSource(text, "many.win");
  EXPECT_FALSE(r.source);
  // A glyph or letter is reported where it first stands, with how often it comes again.
  EXPECT_EQ(Described(r),
            "many.win:2:12: error: window numbers run from 1 to 32767\n"
            "many.win:3:15: error: entry names are printable ASCII without blanks\n"
            "many.win:6:1: error: unknown line 'shade'\n"
            "many.win:8:3: error: U+2603 '☃' has no code page 437 character (and 1 more cell)\n"
            "many.win:12:3: error: colour letter 'q' is not in the legend\n"
            "many.win:12:4: error: colour letter '~' is not in the legend\n");
}

TEST(WindowSourceTest, WindowsOfOneSetNeedTheirOwnNumberAndName) {
  const std::string good = ReadFile(kFixtures / "good.win");
  // Makes a variant of good.win under another file name, which the clash messages give for both
  // windows; an empty `from` leaves the text as it is. EXPECT is used because ASSERT returns
  // without a value, which does not compile in a lambda that returns one.
  auto parsed = [&](const std::string& from, const std::string& to, const std::string& file) {
    std::string text = good;
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    WindowSourceResult r = ParseWindowSource(text, file);
    EXPECT_TRUE(r.source) << Described(r);
    return *r.source;
  };
  // b.win repeats the number of a.win, c.win its name, d.win both but in another collection, and
  // e.win neither.
  const std::vector<WindowSource> set{
      parsed("", "", "a.win"),
      parsed("name       TEST.WIN", "name       OTHER.WIN", "b.win"),
      parsed("number     7", "number     8", "c.win"),
      // The colour-map editor's windows are numbered apart from the demo's.
      parsed("collection demo", "collection colormap", "d.win"),
      parsed("number     7\nname       TEST.WIN", "number     9\nname       X.WIN", "e.win"),
  };
  std::string described;
  for (const WindowSourceError& e : CheckWindowSet(set)) described += e.Describe() + "\n";
  EXPECT_EQ(described,
            "b.win:3:1: error: demo window 7 is also defined in a.win:3\n"
            "c.win:4:1: error: demo window name TEST.WIN is also given in a.win:4\n");

  // A program's own windows are looked up by number or name alone, whatever their collection.
  described.clear();
  for (const WindowSourceError& e : CheckWindowSet(set, WindowSet::kProgram)) {
    described += e.Describe() + "\n";
  }
  EXPECT_EQ(described,
            "b.win:3:1: error: window 7 is also defined in a.win:3\n"
            "c.win:4:1: error: window name TEST.WIN is also given in a.win:4\n"
            "d.win:3:1: error: window 7 is also defined in a.win:3\n"
            "d.win:4:1: error: window name TEST.WIN is also given in a.win:4\n");
}

// Runs muntrago with `args` in the fixtures folder; returns its exit code and standard error.
int RunMuntrago(const std::string& args, std::string& err) {
  // The process id keeps test processes that run at the same time from sharing one file.
  const fs::path errf = fs::temp_directory_path() / ("qx-muntrago-" + std::to_string(getpid()));
  // Changing into the fixtures folder lets the tests pass bare names, which then stand unchanged
  // in the messages.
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
  // The good source comes first, yet nothing may be written for it, and both broken ones must be
  // reported in one run.
  EXPECT_EQ(
      RunMuntrago("-o " + out.string() + " good.win no-cp437-glyph.win row-too-long.win", err), 1);
  EXPECT_NE(err.find("no-cp437-glyph.win:9:3: error: U+2603"), std::string::npos) << err;
  EXPECT_NE(err.find("row-too-long.win:10:5: error: row has 4 cells"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out));

  // same-number.win has no fault of its own; it fails only next to good.win, when the windows are
  // compared as a set.
  EXPECT_EQ(RunMuntrago("-o " + out.string() + " good.win same-number.win", err), 1);
  EXPECT_NE(err.find("same-number.win:3:1: error: demo window 7 is also defined in good.win:3"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(out));

  // The same output path is written once the sources are good, so the file was missing above
  // because of the faults.
  EXPECT_EQ(RunMuntrago("-o " + out.string() + " good.win", err), 0) << err;
  const std::string generated = ReadFile(out);
  EXPECT_NE(generated.find("{WindowCollection::kDemo, 7, 0, "), std::string::npos);
  fs::remove(out);
}

TEST(MuntragoTest, CheckReportsEveryFaultAndWritesNothing) {
  std::string err;
  EXPECT_EQ(RunMuntrago("--check good.win", err), 0);
  EXPECT_EQ(err, "");
  // missing.win is named last but reported before the clash, because the set is compared after the
  // files have been read. The broken sources do not keep the others from being compared.
  EXPECT_EQ(RunMuntrago("--check good.win no-cp437-glyph.win row-too-long.win same-number.win "
                        "missing.win",
                        err),
            1);
  EXPECT_EQ(err,
            "no-cp437-glyph.win:9:3: error: U+2603 '☃' has no code page 437 character\n"
            "row-too-long.win:10:5: error: row has 4 cells, the rectangle is 3 wide\n"
            "missing.win: error: cannot read the file\n"
            "same-number.win:3:1: error: demo window 7 is also defined in good.win:3\n");
  // Checking writes no output, so an output file makes no sense with it.
  EXPECT_EQ(RunMuntrago("--check -o out.cpp good.win", err), 2);
  // Exit code 2 sets misuse of the command line apart from faults in the sources, which give 1.
  EXPECT_NE(err.find("usage: quorvantix-windows"), std::string::npos) << err;
  // The tool runs in the fixtures folder, so a relative out.cpp would land there.
  EXPECT_FALSE(fs::exists(kFixtures / "out.cpp"));
}

TEST(MuntragoTest, HelpSaysWhatTheToolDoes) {
  const fs::path outf =
      fs::temp_directory_path() / ("qx-muntrago-help-" + std::to_string(getpid()));
  // Help goes to standard output, which RunMuntrago does not catch, so the command is built here.
  const std::string cmd = std::string(QX_MUNTRAGO_BINARY) + " --help > " + outf.string();
  const int status = std::system(cmd.c_str());
  const std::string help = ReadFile(outf);
  fs::remove(outf);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char* words : {"Compiles window sources", "--check SOURCE.win",
                            "FILE:LINE:COLUMN: error: MESSAGE", "docs/window-format.md"}) {
    EXPECT_NE(help.find(words), std::string::npos) << words << " in\n" << help;
  }
}

}  // namespace
}  // namespace qx::test
