// What a message shows of text the user gave: readable text as it is, anything a terminal would
// act on escaped, and a long text cut.
#include <gtest/gtest.h>

#include <string>

#include <quorvantix/platform/printable_text.h>

namespace qx::test {
namespace {

TEST(PrintableTextTest, ControlsAndBrokenUtf8AreEscapedReadableTextIsKept) {
  struct Case {
    std::string given, shown;
  };
  const Case cases[]{
      {"keys.txt", "keys.txt"},
      {"caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x98\x80"},
      {"\x1B[?1049h\x1B[31m", "\\x1b[?1049h\\x1b[31m"},  // alternate screen, red
      {"a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7F", "del\\x7f"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\xc2\\x9b2J"},                        // the one-character CSI in UTF-8
      {"bad\xFF\xFE", "bad\\xff\\xfe"},           // not UTF-8 at all
      {"over\xC0\x9B", "over\\xc0\\x9b"},         // an overlong ESC
      {"cut\xE2\x95", "cut\\xe2\\x95"},           // a character cut short
      {"sur\xED\xA0\x80", "sur\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.given), c.shown) << c.given;
  EXPECT_EQ(Quoted("\x1B"), "'\\x1b'");
}

TEST(PrintableTextTest, LongTextIsCutAfterWholeCharacters) {
  const std::string fits(kShownCharacters, 'x');
  EXPECT_EQ(Printable(fits), fits);
  EXPECT_EQ(Printable(fits + "y"),
            fits + "... (" + std::to_string(kShownCharacters + 1) + " bytes)");
  // Counted in characters, not bytes: a box-drawing character is never split.
  std::string boxes;
  for (std::size_t i = 0; i <= kShownCharacters; ++i) boxes += "\xE2\x95\x90";
  EXPECT_EQ(Printable(boxes), boxes.substr(0, 3 * kShownCharacters) + "... (" +
                                  std::to_string(boxes.size()) + " bytes)");
}

}  // namespace
}  // namespace qx::test
