// What the terminal front end learns from the environment and the terminfo database: the
// colour mode, and the key strings of the terminal (entries from ncurses-base, which every
// Debian system has).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/frontends/terminal/terminfo.h>

namespace qx::test {
namespace {

TerminalTraits Detect(std::map<std::string, std::string> env) {
  return DetectTerminal([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

// The bytes the terminal sends for a key, if it has the key at all.
std::optional<std::string> KeyBytes(const TerminalTraits& t, PcKey key, Modifiers mods = {}) {
  for (const SequenceKey& k : t.keys)
    if (k.key == key && k.mods == mods) return k.bytes;
  return std::nullopt;
}

TEST(TerminalDetectionTest, TheColourModeFollowsColortermAndTerminfo) {
  const struct {
    std::map<std::string, std::string> env;
    ColorMode want;
  } cases[] = {
      {{{"TERM", "xterm-256color"}}, ColorMode::kIndexed256},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, ColorMode::kTrueColor},
      {{{"TERM", "xterm"}, {"COLORTERM", "24bit"}}, ColorMode::kTrueColor},
      {{{"TERM", "xterm"}}, ColorMode::kTerminal},
      {{{"TERM", "linux"}}, ColorMode::kTerminal},
      {{{"TERM", "screen-256color-unknown-here"}}, ColorMode::kIndexed256},  // by its name
      {{{"TERM", "foot-direct"}}, ColorMode::kTrueColor},
      {{{"TERM", "no-such-terminal"}}, ColorMode::kTerminal},
      {{}, ColorMode::kTerminal},
      {{{"TERM", "../../etc/passwd"}}, ColorMode::kTerminal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env.count("TERM") ? c.env.at("TERM") : "(no TERM)");
    EXPECT_EQ(Detect(c.env).colors, c.want);
  }
}

TEST(TerminalDetectionTest, KeyStringsComeFromTheTerminfoEntry) {
  const TerminalTraits xterm = Detect({{"TERM", "xterm-256color"}});
  EXPECT_EQ(KeyBytes(xterm, PcKey::kF1), "\x1bOP");
  EXPECT_EQ(KeyBytes(xterm, PcKey::kF12), "\x1b[24~");
  EXPECT_EQ(KeyBytes(xterm, PcKey::kTab, {true, false, false}), "\x1b[Z");
  EXPECT_EQ(KeyBytes(xterm, PcKey::kUp, {true, false, false}), "\x1b[1;2A");  // extended: kUP

  const TerminalTraits linux_console = Detect({{"TERM", "linux"}});
  EXPECT_EQ(KeyBytes(linux_console, PcKey::kF1), "\x1b[[A");
  EXPECT_TRUE(Detect({{"TERM", "no-such-terminal"}}).keys.empty());
}

TEST(TerminalDetectionTest, ABrokenTerminfoFileIsRefusedWithoutHarm) {
  std::string bytes;
  for (const char* path :
       {"/lib/terminfo/x/xterm-256color", "/usr/share/terminfo/x/xterm-256color"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    break;
  }
  ASSERT_FALSE(bytes.empty());
  const auto whole = ParseTerminfo(bytes);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Number(ti::kMaxColors), 256);
  // Cut anywhere or scrambled, an entry is refused or read in part, never read past its end.
  for (std::size_t n = 0; n < bytes.size(); n += 7) ParseTerminfo(bytes.substr(0, n));
  std::string scrambled = bytes;
  for (std::size_t i = 12; i < scrambled.size(); i += 13) scrambled[i] = static_cast<char>(0xFF);
  ParseTerminfo(scrambled);
  EXPECT_FALSE(ParseTerminfo("not a terminfo file"));
  EXPECT_FALSE(ParseTerminfo(""));
}

}  // namespace
}  // namespace qx::test
