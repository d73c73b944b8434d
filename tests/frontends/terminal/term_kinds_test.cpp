// The demo's terminal front end on a pseudo-terminal with each kind of TERM: none, or one that
// cannot move its cursor, gets a message that names TERM and the other front ends and exit
// code 2, and not one escape sequence; a name terminfo does not know gets a warning, then the
// demo as on xterm; a VT100 gets the demo in what a VT100 shows, drawn here by libvterm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontends/terminal/escape_sequences.h"
#include "frontends/terminal/pty_program.h"
#include "frontends/terminal/vterm_terminal.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("qx-term-" + std::to_string(getpid()) + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> DemoArgs(const fs::path& dumps) {
  return {QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time", "--dump-dir", dumps.string()};
}

TEST(TermKinds, NoTermOrADumbOneIsRefusedByNameWithExitCode2) {
  for (const std::optional<std::string>& term :
       {std::optional<std::string>(), std::optional<std::string>("dumb")}) {
    SCOPED_TRACE(term ? *term : "(no TERM)");
    const fs::path dir = TempDir("refused");
    PtyOptions options;
    options.term = term;
    PtyProgram run(DemoArgs(dir), options);
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.WaitExit(10s), 2);
    const std::string out = run.SettledOutput();
    EXPECT_NE(out.find(term ? "TERM=dumb" : "TERM is not set"), std::string::npos) << out;
    EXPECT_NE(out.find("--frontend window"), std::string::npos) << out;
    EXPECT_NE(out.find("--frontend headless"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no escape sequence for such a terminal";
    EXPECT_FALSE(fs::exists(dir / "0001.txt"));
    fs::remove_all(dir);
  }
}

TEST(TermKinds, AnUnknownTermIsWarnedOfThenTakenAsXterm) {
  const fs::path dir = TempDir("unknown");
  PtyOptions options;
  options.term = "nosuch";
  PtyProgram run(DemoArgs(dir), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(WaitUntil([&] { return run.Output().find("Press Any Key") != std::string::npos; }));
  const std::string out = run.Output();
  const auto warning = out.find(
      "warning: TERM=nosuch is not in the terminfo database; taking it "
      "as xterm-compatible");
  EXPECT_NE(warning, std::string::npos) << out.substr(0, 300);
  EXPECT_LT(warning, out.find('\x1b')) << "the warning comes before the screen opens";
  EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos) << "xterm's alternate screen";
  run.Type("\x03");  // Ctrl-C at the first pause ends the demo
  EXPECT_EQ(run.WaitExit(10s), 0);
  fs::remove_all(dir);
}

#if defined(QX_HAVE_VTERM)
TEST(TermKinds, AVt100GetsTheDemoInWhatItShows) {
  const fs::path dir = TempDir("vt100");
  PtyOptions options;
  options.term = "vt100";
  options.colorterm = std::nullopt;
  PtyProgram run(DemoArgs(dir), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "0001.txt"); }));
  const std::string out = run.SettledOutput();
  run.Type("\x03");
  EXPECT_EQ(run.WaitExit(10s), 0);

  for (const std::string& seq : EscapeSequences(out))
    EXPECT_TRUE(Vt100Understands(seq)) << "\\e" << seq.substr(1);
  // What the screen shows is the PC screen of the dump, centred in the 100 x 30 terminal.
  Micros now = 0;
  VtermTerminal vt(
      options.cols, options.rows, [&] { return now; }, [&](Micros d) { now += d; });
  vt.Write(out);
  std::ifstream dump(dir / "0001.txt");
  std::string line;
  std::getline(dump, line);  // the header
  const unsigned left = (options.cols - 80) / 2, top = (options.rows - 25) / 2;
  unsigned bold = 0, reverse = 0;
  for (unsigned r = 0; r < 25 && std::getline(dump, line); ++r) {
    EXPECT_EQ(vt.RowText(top + r),
              std::string(left, ' ') + line + std::string(options.cols - 80 - left, ' '))
        << "row " << r;
    for (unsigned c = 0; c < 80; ++c) {
      bold += vt.At(left + c, top + r).bold;
      reverse += vt.At(left + c, top + r).reverse;
    }
  }
  EXPECT_GT(bold, 0u) << "bright text shows bold";
  fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace qx::test
