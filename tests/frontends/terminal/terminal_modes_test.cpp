// The start-up and closing sequences for each kind of terminal: what an xterm gets, and that a
// VT100 gets only sequences it understands, with nothing to leave it in a changed state.
#include <quorvantix/frontends/terminal/terminal_modes.h>

#include <gtest/gtest.h>

#include "frontends/terminal/escape_sequences.h"

namespace qx::test {
namespace {

TEST(TerminalModes, XtermGetsItsModesAndEveryQuery) {
  const TerminalCapabilities xterm = CapabilitiesOf(*LoadTerminfo("xterm-256color"));
  EXPECT_EQ(EnterModes(xterm), "\x1b[?1049h\x1b[?7l\x1b[?25l");
  EXPECT_EQ(LeaveModes(xterm, true), "\x1b[?2026l\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l");
  EXPECT_EQ(LeaveModes(xterm, false).find("2026"), std::string::npos);
  const std::string q = StartQueries(xterm, GraphicsChoice::kAuto);
  EXPECT_NE(q.find("\x1b[?u"), std::string::npos);
  EXPECT_NE(q.find(kKittyQuery), std::string::npos);
  EXPECT_NE(q.find(kCellSizeQueries), std::string::npos);
  EXPECT_TRUE(q.ends_with("\x1b[c")) << "the primary attributes come last";
  EXPECT_EQ(StartQueries(xterm, GraphicsChoice::kBlocks).find("\x1b_G"), std::string::npos);
  // GNU screen would show the kitty query as its status line.
  const TerminalVerdict screen = JudgeTerminal("screen-256color", LoadTerminfo("screen-256color"));
  const std::string in_screen = StartQueries(screen.caps, GraphicsChoice::kAuto);
  EXPECT_EQ(in_screen.find("\x1b_"), std::string::npos);
  EXPECT_NE(in_screen.find(kCellSizeQueries), std::string::npos);
  const TerminalCapabilities linux_console = CapabilitiesOf(*LoadTerminfo("linux"));
  EXPECT_EQ(StartQueries(linux_console, GraphicsChoice::kAuto), "\x1b[?u\x1b[?2026$p\x1b[c");
  EXPECT_EQ(ColoursFor(xterm, ColorMode::kIndexed256), ColorMode::kIndexed256);
  const EncoderLimits l = LimitsOf(xterm);
  EXPECT_TRUE(l.line_column_moves && l.cursor_visibility && l.cursor_shape);
}

TEST(TerminalModes, AVt100GetsOnlyWhatItUnderstands) {
  const TerminalCapabilities vt100 = CapabilitiesOf(*LoadTerminfo("vt100"));
  const std::string all =
      EnterModes(vt100) + StartQueries(vt100, GraphicsChoice::kAuto) + LeaveModes(vt100, false);
  for (const std::string& seq : EscapeSequences(all))
    EXPECT_TRUE(Vt100Understands(seq)) << "\\e" << seq.substr(1);
  EXPECT_EQ(StartQueries(vt100, GraphicsChoice::kAuto), "\x1b[c");
  EXPECT_EQ(ColoursFor(vt100, ColorMode::kTerminal), ColorMode::kNone);
  const EncoderLimits l = LimitsOf(vt100);
  EXPECT_FALSE(l.line_column_moves || l.cursor_visibility || l.cursor_shape);
}

}  // namespace
}  // namespace qx::test
