// Writing window sources: every source read and written unchanged is the same text (the
// library's, and sources with comments in every place, other spacing and CR LF line ends), a
// window whose colours were changed is written so that it reads back to the same cells, and a
// changed window changes only the lines of what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/windows/window_source.h>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WindowSourceWriterTest, EveryLibrarySourceRoundTripsByteForByte) {
  const fs::path library = fs::path(QX_SOURCE_DIR) / "src/windows/library";
  int sources = 0;
  for (const auto& entry : fs::directory_iterator(library)) {
    if (entry.path().extension() != ".win") continue;
    const std::string text = ReadFile(entry.path());
    const WindowSourceResult parsed = ParseWindowSource(text, entry.path().filename().string());
    ASSERT_TRUE(parsed.source) << entry.path();
    EXPECT_EQ(WriteWindowSource(*parsed.source), text) << entry.path();
    ++sources;
  }
  EXPECT_EQ(sources, 97);
}

TEST(WindowSourceWriterTest, ChangedColoursGetLettersAndReadBack) {
  WindowSource w;
  w.number = 300;
  w.entry_name = "NEW.WIN     ";
  w.x1 = 2, w.y1 = 3, w.x2 = 5, w.y2 = 4;
  // A frame corner, a NUL, a code above 7Fh, a transparent cell; four attributes, one of them
  // shared by two cells, one blinking.
  w.cells = {0xC9, 0x1F, 0x00, 0x1F, 0x82, 0x4E, 0xB0, 0x65,
             'A',  0xCF, 0xFF, 0x07, 0xDB, 0x65, ' ',  0x1F};
  const std::string text = WriteWindowSource(w);
  const WindowSourceResult back = ParseWindowSource(text, "new.win");
  ASSERT_TRUE(back.source) << text;
  EXPECT_EQ(back.source->cells, w.cells);
  EXPECT_EQ(back.source->entry_name, w.entry_name);
  EXPECT_EQ(WriteWindowSource(*back.source), text);
  EXPECT_NE(text.find("~ 65  with ░ a transparent cell"), std::string::npos) << text;
  EXPECT_NE(text.find("CF  blinking white on red"), std::string::npos) << text;

  // A recoloured cell leaves its letter (now unused) for a letter of its new attribute.
  WindowSource edited = *back.source;
  edited.cells[9] = 0x1F;
  const WindowSourceResult again = ParseWindowSource(WriteWindowSource(edited), "edited.win");
  ASSERT_TRUE(again.source);
  EXPECT_EQ(again.source->cells, edited.cells);
  EXPECT_EQ(again.source->legend.size(), back.source->legend.size() - 1);
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Every source of the library and the colour-map editor's, with CR LF line ends: read to the
// same window as with LF, and written back as CR LF, byte for byte.
TEST(WindowSourceWriterTest, CrLfSourcesReadToTheSameCellsAndComeBackCrLf) {
  int sources = 0;
  for (const char* folder : {"src/windows/library", "src/windows/library/colormap"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(QX_SOURCE_DIR) / folder)) {
      if (entry.path().extension() != ".win") continue;
      const std::string lf = ReadFile(entry.path());
      const std::string crlf = WithCrLf(lf);
      const WindowSourceResult a = ParseWindowSource(lf, "lf.win");
      const WindowSourceResult b = ParseWindowSource(crlf, "crlf.win");
      ASSERT_TRUE(a.source && b.source) << entry.path();
      EXPECT_EQ(b.source->cells, a.source->cells) << entry.path();
      EXPECT_EQ(b.source->comments, a.source->comments) << entry.path();
      EXPECT_EQ((std::array{b.source->x1, b.source->y1, b.source->x2, b.source->y2}),
                (std::array{a.source->x1, a.source->y1, a.source->x2, a.source->y2}));
      EXPECT_EQ(WriteWindowSource(*b.source), crlf) << entry.path();
      ++sources;
    }
  }
  EXPECT_EQ(sources, 97 + 6);
}

// A source in a layout of its own: comments before, between and after everything, header lines
// out of order with other spacing, the layers before the header, a letter no cell uses.
const std::string kOwnLayout =
    "# before everything\n"
    "\n"
    "number\t7\n"
    "# between header lines\n"
    "collection   demo   \n"
    "\n"
    "# before chars\n"
    "chars\n"
    "|┌─┐|\n"
    "|└░┘|\n"
    "# between the layers\n"
    "colours\n"
    "|AAA|\n"
    "|A~A|\n"
    "   \n"
    "name TEST.WIN\n"
    "class\tW\n"
    "rect 5  4 7 5\n"
    "legend\n"
    "# in the legend\n"
    "Z 4E\tunused\n"
    "A 1F  white on blue  \n"
    "~ 65\n"
    "\n"
    "# at the end\n";

TEST(WindowSourceWriterTest, SourcesInAnyLayoutComeBackByteForByte) {
  std::string no_final_end = kOwnLayout;
  no_final_end.pop_back();
  std::string mixed = kOwnLayout;  // CR LF on some lines only
  mixed.replace(mixed.find("chars\n"), 6, "chars\r\n");
  mixed.replace(mixed.find("~ 65\n"), 5, "~ 65\r\n");
  const std::vector<std::string> texts{kOwnLayout, WithCrLf(kOwnLayout), no_final_end, mixed,
                                       WithCrLf(no_final_end)};
  for (const std::string& text : texts) {
    const WindowSourceResult parsed = ParseWindowSource(text, "own.win");
    ASSERT_TRUE(parsed.source) << text;
    EXPECT_EQ(WriteWindowSource(*parsed.source), text);
    // The same window as the library's layout of it.
    const WindowSourceResult plain = ParseWindowSource(
        ReadFile(fs::path(QX_SOURCE_DIR) / "tests/windows/fixtures/good.win"), "good.win");
    ASSERT_TRUE(plain.source);
    EXPECT_EQ(parsed.source->cells, plain.source->cells);
  }
}

// The lines of `text`, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size() - 1) + 1;
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

// A changed window is written over its file: the changed lines are new, in their places, with
// the file's line ends, and every other line is as it was.
TEST(WindowSourceWriterTest, ChangesTouchOnlyTheirOwnLines) {
  const std::string text = WithCrLf(kOwnLayout);
  const WindowSource read = *ParseWindowSource(text, "own.win").source;
  struct Edit {
    std::string line;  // of the file
    std::string to;    // what takes its place, or what follows it when `add`
    bool add = false;
  };
  struct Case {
    const char* what;
    void (*change)(WindowSource&);
    std::vector<Edit> edits;
  };
  const Case cases[] = {
      {"a character", [](WindowSource& w) { w.cells[2] = 'x'; }, {{"|┌─┐|", "|┌x┐|"}}},
      {"the rectangle moved",
       [](WindowSource& w) { w.x1 += 2, w.x2 += 2; },
       {{"rect 5  4 7 5", "rect       7 4 9 5"}}},
      {"the number", [](WindowSource& w) { w.number = 300; }, {{"number\t7", "number     300"}}},
      // A new attribute gets a new letter after the last legend line; the unused Z stays.
      {"a cell recoloured",
       [](WindowSource& w) { w.cells[1] = 0x2F; },
       {{"|AAA|", "|.AA|"}, {"~ 65", ". 2F  white on green", true}}},
      // The letter that only the recoloured cell had goes.
      {"the transparent cell made plain",
       [](WindowSource& w) { w.cells[9] = 0x1F; },
       {{"|A~A|", "|AAA|"}, {"~ 65", ""}}},
      {"surplus asked for",
       [](WindowSource& w) { w.surplus.attr_token = true; },
       {{"rect 5  4 7 5", "surplus    attr-token", true}}},
  };
  for (const Case& c : cases) {
    WindowSource w = read;
    c.change(w);
    const std::string written = WriteWindowSource(w);
    std::vector<std::string> expected = Lines(text);
    for (const Edit& e : c.edits) {
      const auto it = std::find(expected.begin(), expected.end(), e.line + "\r\n");
      ASSERT_NE(it, expected.end()) << e.line;
      if (e.add) {
        expected.insert(it + 1, e.to + "\r\n");
      } else if (e.to.empty()) {
        expected.erase(it);
      } else {
        *it = e.to + "\r\n";
      }
    }
    EXPECT_EQ(Lines(written), expected) << c.what << ":\n" << written;
    const WindowSourceResult back = ParseWindowSource(written, "own.win");
    ASSERT_TRUE(back.source) << written;
    EXPECT_EQ(back.source->cells, w.cells) << c.what;
  }
}

}  // namespace
}  // namespace qx::test
