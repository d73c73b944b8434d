// Characters for a terminal without UTF-8: the locale's set read from the environment, the
// PC's frames in the line-drawing set (switched on and off only where it changes), ASCII
// stand-ins where the terminal has no such set, and '?' for the rest.
#include <quorvantix/frontends/terminal/text_charset.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qx::test {
namespace {

TEST(TextCharset, TheLocaleSaysWhetherItIsUtf8) {
  struct Case {
    std::map<std::string, std::string> env;
    bool utf8;
  };
  const Case cases[] = {
      {{{"LANG", "en_US.UTF-8"}}, true},
      {{{"LANG", "C.utf8"}}, true},
      {{{"LANG", "de_DE.utf-8@euro"}}, true},
      {{{"LANG", "C"}}, false},
      {{{"LANG", "POSIX"}}, false},
      {{{"LANG", "en_US"}}, false},
      {{{"LANG", "ru_RU.KOI8-R"}}, false},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, false},   // LC_ALL first
      {{{"LANG", "C"}, {"LC_CTYPE", "en_GB.UTF-8"}}, true},  // then LC_CTYPE
      {{{"LANG", "C"}, {"LC_ALL", ""}}, false},              // empty is not set
      {{}, true},                                            // nothing set: as terminals are today
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [k, v] : c.env) name.append(k).append("=").append(v).append(" ");
    SCOPED_TRACE(name);
    EXPECT_EQ(LocaleIsUtf8([&](const char* n) -> const char* {
                const auto it = c.env.find(n);
                return it == c.env.end() ? nullptr : it->second.c_str();
              }),
              c.utf8);
  }
}

std::string Written(TextCharset& charset, std::u32string_view text) {
  std::string out;
  for (char32_t c : text) charset.Append(c, out);
  charset.End(out);
  return out;
}

TEST(TextCharset, FramesGoInTheLineDrawingSetAndTheRestInAscii) {
  const LineDrawing vt100{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f"};
  TextCharset narrow(vt100);
  EXPECT_EQ(Written(narrow, U"╔══╗ Hi ║┼"), "\x0elqqk\x0f Hi \x0exn\x0f");
  EXPECT_EQ(Written(narrow, U"ab"), "ab") << "the set is known to be off";
  narrow.Forget();
  EXPECT_EQ(Written(narrow, U"ab"),
            "\x0f"
            "ab");
  EXPECT_EQ(Written(narrow, U"░é"),
            "\x0e"
            "a\x0f?");
  EXPECT_EQ(Written(narrow, U"█"), "#") << "a VT100 has no solid block";
  // Without a line-drawing set: ASCII lines.
  TextCharset plain(LineDrawing{});
  EXPECT_EQ(Written(plain, U"┌─┐│└┘"), "+-+|++");
  TextCharset utf8;
  EXPECT_EQ(Written(utf8, U"╔═"), "\u2554\u2550");
  EXPECT_EQ(utf8.Length(U'╔'), 3u);
  EXPECT_EQ(narrow.Length(U'╔'), 1u);
}

}  // namespace
}  // namespace qx::test
