// Writing window sources: every library source read and written unchanged is the same text,
// and a window whose colours were changed is written so that it reads back to the same cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace qx::test
