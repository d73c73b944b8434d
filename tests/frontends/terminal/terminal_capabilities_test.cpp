// What TERM comes to, with the entries of ncurses-base (every Debian system has them) and one
// compiled for the test: which terminals are refused and with what message, which are taken
// as xterm, and what an entry says the terminal can do.
#include <quorvantix/frontends/terminal/terminal_capabilities.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qx::test {
namespace {

// Runs the lookup and the verdict in the order the tests need: the entry is loaded only when TERM
// is set, so an unset TERM reaches JudgeTerminal as two nullopts. A set name without an entry
// arrives as a name with no entry, which is how the two cases stay distinct. An empty name is
// still looked up like any other.
TerminalVerdict Judge(std::optional<std::string> term) {
  const std::optional<Terminfo> info = term ? LoadTerminfo(*term) : std::nullopt;
  return JudgeTerminal(term ? std::optional<std::string_view>(*term) : std::nullopt, info);
}

TEST(TerminalCapabilities, TerminalsThatCannotAddressTheCursorAreRefusedByName) {
  struct Case {
    std::optional<std::string> term;
    const char* named;
  };
  // An empty TERM must give the same message as an unset one, while a name that is set must be
  // quoted back in the message.
  const Case cases[] = {
      {std::nullopt, "TERM is not set"}, {"", "TERM is not set"}, {"dumb", "TERM=dumb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? *c.term : "(unset)");
    const TerminalVerdict v = Judge(c.term);
    EXPECT_FALSE(v.usable);
    EXPECT_NE(v.message.find(c.named), std::string::npos) << v.message;
    EXPECT_NE(v.message.find("--frontend window"), std::string::npos) << v.message;
    EXPECT_NE(v.message.find("--frontend headless"), std::string::npos) << v.message;
    EXPECT_LE(v.message.size(), 200u) << "messages are cut after 200 characters";
  }
}

TEST(TerminalCapabilities, AnUnknownTermIsTakenAsXtermWithAWarning) {
  const TerminalVerdict v = Judge("nosuch-terminal");
  EXPECT_TRUE(v.usable);
  EXPECT_NE(v.message.find("TERM=nosuch-terminal"), std::string::npos) << v.message;
  EXPECT_NE(v.message.find("xterm-compatible"), std::string::npos) << v.message;
  // With no entry to read, these values come from the fallback, which is richer than the plain
  // xterm entry: 256 colours here against 8 for "xterm" in the table below.
  EXPECT_TRUE(v.caps.alternate_screen);
  EXPECT_TRUE(v.caps.cursor_shape);
  EXPECT_EQ(v.caps.colors, 256);
  // Control characters in TERM are shown, not sent.
  EXPECT_EQ(Judge("evil\x1b[2J").message.find('\x1b'), std::string::npos);
}

TEST(TerminalCapabilities, EachEntryGivesWhatItLists) {
  struct Case {
    const char* term;
    bool alternate, visibility, shape, column;
    int colors;
  };
  const Case cases[] = {
      {"vt100", false, false, false, false, 0},        {"vt220", false, true, false, false, 0},
      {"xterm-256color", true, true, true, true, 256}, {"xterm", true, true, true, true, 8},
      {"linux", false, true, false, true, 8},          {"xterm-mono", true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TerminalVerdict v = Judge(c.term);
    ASSERT_TRUE(v.usable) << v.message;
    // A usable verdict with a message is a warning, so an entry that was found must leave the
    // message empty.
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(v.caps.alternate_screen, c.alternate);
    EXPECT_EQ(v.caps.cursor_visibility, c.visibility);
    EXPECT_EQ(v.caps.cursor_shape, c.shape);
    EXPECT_EQ(v.caps.column_address, c.column);
    EXPECT_EQ(v.caps.colors, c.colors);
    EXPECT_TRUE(v.caps.reverse);
    // Only entries with kmous report the mouse: the VTs have none.
    EXPECT_EQ(v.caps.mouse, !std::string_view(c.term).starts_with("vt")) << c.term;
  }
  EXPECT_TRUE(Judge("nosuch-terminal").caps.mouse);
}

TEST(TerminalCapabilities, SynchronizedOutputAndDirectColourFromExtendedCapabilities) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qx-terminfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream src(dir / "qx.src");
    // In qx-sync, %i makes cup count from 1, so row 4, column 9 gives \E[5;10H. Sync subtracts 1
    // from its parameter: 1 leaves 0 and ends in h, 2 leaves 1 and ends in l. qx-odd has a cup
    // too, but sends each coordinate as one character, offset by a space.
    src << "qx-sync|a terminal with synchronized output,\n"
           "\tcup=\\E[%i%p1%d;%p2%dH, setaf=\\E[3%p1%dm, colors#256, rev=\\E[7m,\n"
           "\tSync=\\E[?2026%?%p1%{1}%-%tl%eh%;, RGB,\n"
           "qx-odd|a terminal addressed otherwise,\n"
           "\tcup=\\E=%p1%' '%+%c%p2%' '%+%c,\n";
  }
  // Without -x, tic would drop Sync and RGB, which are not standard capability names.
  ASSERT_EQ(std::system(
                ("tic -x -o " + dir.string() + " " + (dir / "qx.src").string() + " >/dev/null 2>&1")
                    .c_str()),
            0);
  // Both lookups must run while TERMINFO points at the compiled entries and before the directory
  // is removed. The variable holds for the whole process, so it is unset again for later tests.
  setenv("TERMINFO", dir.c_str(), 1);
  const TerminalVerdict sync = Judge("qx-sync");
  const TerminalVerdict odd = Judge("qx-odd");
  unsetenv("TERMINFO");
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(sync.usable) << sync.message;
  EXPECT_TRUE(sync.caps.synchronized);
  // RGB decides this, though the entry lists only 256 colours.
  EXPECT_TRUE(sync.caps.direct_color);
  EXPECT_FALSE(sync.caps.alternate_screen);
  // Having a cup string is not enough to be usable: its form counts as well.
  EXPECT_FALSE(odd.usable);
  EXPECT_NE(odd.message.find("TERM=qx-odd"), std::string::npos) << odd.message;
}

}  // namespace
}  // namespace qx::test
