// The reference of the window source format, docs/window-format.md, against the parser: every
// example in it compiles, and its table of code page 437 glyphs is the one the parser reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/window_source.h>

namespace qx::test {
namespace {

std::vector<std::string> DocLines() {
  std::ifstream in(std::filesystem::path(QX_SOURCE_DIR) / "docs/window-format.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Example {
  int line;  // of the opening fence
  std::string text;
};

// The fenced blocks marked ```win.
std::vector<Example> WinExamples() {
  const std::vector<std::string> lines = DocLines();
  std::vector<Example> examples;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "```win") continue;
    Example e{static_cast<int>(i) + 1, {}};
    for (++i; i < lines.size() && lines[i] != "```"; ++i) e.text += lines[i] + "\n";
    examples.push_back(std::move(e));
  }
  return examples;
}

TEST(WindowFormatDocTest, EveryExampleCompiles) {
  const std::vector<Example> examples = WinExamples();
  ASSERT_FALSE(examples.empty());
  std::vector<WindowSource> sources;
  for (const Example& e : examples) {
    const std::string name = "window-format.md, example at line " + std::to_string(e.line);
    const WindowSourceResult r = ParseWindowSource(e.text, name);
    for (const WindowSourceError& error : r.errors) ADD_FAILURE() << error.Describe();
    if (r.source) sources.push_back(*r.source);
  }
  // They can be compiled together, as a program's windows are.
  for (const WindowSourceError& error : CheckWindowSet(sources)) ADD_FAILURE() << error.Describe();
}

TEST(WindowFormatDocTest, TheShadowExampleHasTheSpecialCellsItDescribes) {
  const WindowSourceResult r = [] {
    for (const Example& e : WinExamples()) {
      if (e.text.find("SHADOW.WIN") != std::string::npos) return ParseWindowSource(e.text, "s");
    }
    return WindowSourceResult{};
  }();
  ASSERT_TRUE(r.source);
  const WindowSource& s = *r.source;
  auto cell = [&](int col, int row) {
    const std::size_t i = static_cast<std::size_t>((row - 1) * s.Width() + col - 1) * 2;
    return std::pair<int, int>{s.cells[i], s.cells[i + 1]};
  };
  EXPECT_EQ(cell(12, 1), (std::pair{0xB0, 0x65}));  // transparent corners
  EXPECT_EQ(cell(1, 4), (std::pair{0xB0, 0x65}));
  EXPECT_EQ(cell(12, 2), (std::pair{0xDB, 0x65}));  // shadow
  EXPECT_EQ(cell(5, 4), (std::pair{0xDB, 0x65}));
  EXPECT_EQ(cell(3, 2), (std::pair{int{'S'}, 0x70}));
}

// The rows "| Nx | g0 | ... | gF |" of the glyph table: the glyph of code N*16+c in column c.
TEST(WindowFormatDocTest, GlyphTableIsCodePage437AsTheParserReadsIt) {
  int rows = 0;
  for (const std::string& line : DocLines()) {
    if (line.size() < 5 || line.compare(0, 2, "| ") != 0 || line.compare(3, 2, "x ") != 0) {
      continue;
    }
    const int high = std::stoi(line.substr(2, 1), nullptr, 16);
    ++rows;
    // Split on the fences that are not escaped.
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
        cell += '|';
        ++i;
      } else if (line[i] == '|') {
        cells.push_back(cell.substr(1, cell.size() - 2));  // the blank either side
        cell.clear();
      } else {
        cell += line[i];
      }
    }
    ASSERT_EQ(cells.size(), 17u) << line;
    for (int low = 0; low < 16; ++low) {
      const int code = high * 16 + low;
      std::string expected;
      if (code == 0x00) {
        expected = "␀";
      } else if (code == 0x20) {
        expected = "blank";
      } else if (code == 0xFF) {
        expected = "nbsp";
      } else {
        AppendUtf8(expected, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      }
      EXPECT_EQ(cells[low + 1], expected) << "code " << code;
    }
  }
  EXPECT_EQ(rows, 16);
}

}  // namespace
}  // namespace qx::test
