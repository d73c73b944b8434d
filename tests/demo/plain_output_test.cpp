// What the terminal front end sends when the user asks for plain output: NO_COLOR (set and not
// empty) gives no colours at all, as --colors none does, unless --colors says otherwise; a
// locale whose character set is not UTF-8 gets no byte over 127, the frames drawn with the
// terminal's line-drawing set (here a VT100's, read back by libvterm).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/platform/cp437.h>
#include "frontends/terminal/escape_sequences.h"
#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"
#include "frontends/terminal/vterm_terminal.h"
#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The SGR parameters of every CSI ... m in `out` that set a colour.
std::vector<std::string> ColourParameters(const std::string& out) {
  std::vector<std::string> found;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    if (end >= out.size() || out[end] != 'm') continue;
    const std::string params = out.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    while (from <= params.size()) {
      const std::size_t semi = std::min(params.find(';', from), params.size());
      const int p = semi > from ? std::stoi(params.substr(from, semi - from)) : 0;
      if ((p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) ||
          (p >= 100 && p <= 107))
        found.push_back(params);
      from = semi + 1;
    }
  }
  return found;
}

// The demo in a pseudo-terminal with `env` added, to its key wait `waits`; all it wrote. With
// `last_dump`, the dump of the last wait is read into it.
std::string RunDemo(const std::vector<std::string>& env, const std::vector<std::string>& args,
                    int waits, const std::string& name, const PtyOptions& options = {},
                    std::string* last_dump = nullptr) {
  const fs::path dir = fs::temp_directory_path() / ("qx-plain-" + std::to_string(getpid()) + name);
  fs::remove_all(dir);
  std::vector<std::string> argv{"/usr/bin/env"};
  argv.insert(argv.end(), env.begin(), env.end());
  argv.insert(argv.end(), {QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time",
                           "--esc-timeout", "0", "--dump-dir", dir.string()});
  argv.insert(argv.end(), args.begin(), args.end());
  PtyProgram run(argv, options);
  EXPECT_TRUE(run.Started());
  for (int wait = 1; wait <= waits; ++wait) {
    const fs::path dump = dir / (DumpName(wait) + ".txt");
    if (!WaitUntil([&] { return fs::exists(dump); }, 20s)) {
      ADD_FAILURE() << "no key wait " << wait;
      break;
    }
    if (wait < waits) run.Type("\x1b");
  }
  const std::string out = run.SettledOutput();
  if (last_dump) *last_dump = FileText(dir / (DumpName(waits) + ".txt"));
  fs::remove_all(dir);
  return out;
}

TEST(PlainOutput, NoColorSendsNoColour) {
  const std::string plain = RunDemo({"NO_COLOR=1"}, {}, 4, "none");
  ASSERT_NE(plain.find("\x1b[2J"), std::string::npos) << "the screen was drawn";
  EXPECT_EQ(ColourParameters(plain), std::vector<std::string>{});
  EXPECT_EQ(plain.find("\x1b]4;"), std::string::npos) << "no palette loaded";
  EXPECT_NE(plain.find("\x1b[0;7m"), std::string::npos) << "reverse video stands for colours";
  // Given --colors, the user's word holds; an empty NO_COLOR asks nothing.
  for (const auto& [env, args] :
       {std::pair{std::vector<std::string>{"NO_COLOR=1"},
                  std::vector<std::string>{"--colors", "256"}},
        std::pair{std::vector<std::string>{"NO_COLOR="}, std::vector<std::string>{}}}) {
    SCOPED_TRACE(env[0]);
    EXPECT_FALSE(ColourParameters(RunDemo(env, args, 2, "colours")).empty());
  }
}

TEST(PlainOutput, NoColorIsColoursNoneUnlessColorsIsGiven) {
  struct Case {
    const char* value;  // nullptr: not set
    std::vector<std::string> args;
    std::optional<ColorMode> colors;
  };
  const Case cases[] = {
      {"1", {}, ColorMode::kNone},
      {"yes please", {"--frontend", "headless"}, ColorMode::kNone},
      {"1", {"--colors", "auto"}, std::nullopt},
      {"1", {"--colors", "16"}, ColorMode::kAnsi16},
      {"", {}, std::nullopt},
      {nullptr, {}, std::nullopt},
  };
  const char* before = getenv("NO_COLOR");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    if (c.value) {
      setenv("NO_COLOR", c.value, 1);
    } else {
      unsetenv("NO_COLOR");
    }
    const auto p = ParseCommandLine(c.args);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.frontend.colors, c.colors);
  }
  if (saved) {
    setenv("NO_COLOR", saved->c_str(), 1);
  } else {
    unsetenv("NO_COLOR");
  }
}

#if defined(QX_HAVE_VTERM)
// The single line with the arms of a PC frame character, double lines and all.
std::optional<char32_t> SingleLine(char32_t c) {
  static const std::u32string kFrom = U"─│┌┐└┘├┤┬┴┼═║╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬";
  static const std::u32string kTo = U"─│┌┐└┘├┤┬┴┼─│┌┌┌┐┐┐└└└┘┘┘├├├┤┤┤┬┬┬┴┴┴┼┼┼";
  const std::size_t at = kFrom.find(c);
  if (at == std::u32string::npos) return std::nullopt;
  return kTo[at];
}

TEST(PlainOutput, ALocaleWithoutUtf8GetsAsciiAndTheLineDrawingSet) {
  for (const char* locale : {"LANG=C", "LC_ALL=POSIX", "LC_CTYPE=en_US.ISO-8859-1"}) {
    SCOPED_TRACE(locale);
    PtyOptions options;
    options.term = "vt100";
    options.colorterm = std::nullopt;
    std::string dump;
    // The title (the frame of the introduction) and the feature boxes.
    const std::string out =
        RunDemo({"LC_ALL=", "LC_CTYPE=", "LANG=", locale}, {}, 3, "ascii", options, &dump);
    ASSERT_FALSE(dump.empty());
    for (std::size_t i = 0; i < out.size(); ++i)
      ASSERT_LT(static_cast<unsigned char>(out[i]), 0x80) << "byte " << i << " of " << out.size();
    for (const std::string& seq : EscapeSequences(out))
      EXPECT_TRUE(Vt100Understands(seq)) << "\\e" << seq.substr(1);
    EXPECT_NE(out.find('\x0e'), std::string::npos) << "the line-drawing set is used";
    // On the screen: the dump's frames as lines, its ASCII as it is.
    Micros now = 0;
    VtermTerminal vt(
        options.cols, options.rows, [&] { return now; }, [&](Micros d) { now += d; });
    vt.Write(out);
    std::u32string text;
    for (std::size_t i = 0; i < dump.size();) {
      // The dump is UTF-8: decode it character by character.
      const auto b = static_cast<unsigned char>(dump[i]);
      const unsigned len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
      for (unsigned k = 1; k < len; ++k) c = (c << 6) | (dump[i + k] & 0x3F);
      text += c;
      i += len;
    }
    std::vector<std::u32string> rows;
    std::size_t from = text.find(U'\n') + 1;  // after the header
    for (unsigned r = 0; r < 25; ++r) {
      const std::size_t end = text.find(U'\n', from);
      rows.push_back(text.substr(from, end - from));
      from = end + 1;
    }
    const unsigned left = (options.cols - 80) / 2, top = (options.rows - 25) / 2;
    unsigned lines = 0, wrong = 0;
    for (unsigned r = 0; r < 25; ++r) {
      for (unsigned c = 0; c < 80 && c < rows[r].size(); ++c) {
        const char32_t want = rows[r][c], got = vt.At(left + c, top + r).glyph;
        if (const auto line = SingleLine(want)) {
          ++lines;
          wrong += got != *line;
        } else if (want < 0x7F) {
          wrong += got != (want == U' ' ? 0 : want) && !(want == U' ' && got == U' ');
        }
      }
    }
    EXPECT_GT(lines, 100u) << "the screens have frames";
    EXPECT_EQ(wrong, 0u);
  }
}
#endif

}  // namespace
}  // namespace qx::test
