// `kill -TSTP` and `fg` on the terminal front end, with the demo as a job on a
// pseudo-terminal: while it is stopped the terminal has its own modes and its normal screen
// back, with the cursor shown; when it continues it takes the terminal again and draws the
// whole screen afresh.
#if defined(QX_HAVE_VTERM)

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "frontends/terminal/pty_program.h"
#include "frontends/terminal/vterm_terminal.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned kCols = 100, kRows = 30;
constexpr std::string_view kPrompt = "Press Any Key To Continue...";

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// The terminal as a person sees it: everything the program wrote, drawn by libvterm.
class Screen {
 public:
  Screen()
      : term_(
            kCols, kRows, [] { return Micros{0}; }, [](Micros) {}) {}
  void Catch(const std::string& output) {
    term_.Write(std::string_view(output).substr(fed_));
    fed_ = output.size();
  }
  bool Shows(std::string_view text) const {
    for (unsigned r = 0; r < kRows; ++r)
      if (term_.RowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  const VtermTerminal& term() const { return term_; }

 private:
  VtermTerminal term_;
  std::size_t fed_ = 0;
};

TEST(StopContinueTest, StoppedTheTerminalIsAsItWasAndContinuedTheScreenIsDrawnAgain) {
  const fs::path dumps = fs::temp_directory_path() / ("qx-stop-" + std::to_string(getpid()));
  fs::remove_all(dumps);
  fs::create_directories(dumps);
  PtyOptions size;
  size.cols = kCols;
  size.rows = kRows;
  PtyProgram run(
      {QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time", "--dump-dir", dumps.string()},
      size);
  ASSERT_TRUE(run.Started());
  Screen screen;
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dumps / "0001.txt"); }));
  ASSERT_TRUE(WaitUntil([&] {
    screen.Catch(run.Output());
    return screen.Shows(kPrompt);
  })) << "the first pause is not on the terminal";
  ASSERT_TRUE(screen.term().AltScreen());

  ASSERT_EQ(kill(run.program(), SIGTSTP), 0);
  ASSERT_TRUE(WaitUntil([&] { return run.State() == 'T'; })) << "the demo did not stop";
  const auto stopped = run.Modes();
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(SameModes(*stopped, run.InitialModes())) << "the terminal's modes are not its own";
  // What it wrote before it stopped may still be on its way through the pty.
  EXPECT_TRUE(WaitUntil(
      [&] {
        screen.Catch(run.Output());
        return !screen.term().AltScreen();
      },
      2s))
      << "the normal screen is not back";
  EXPECT_TRUE(screen.term().Cursor().visible);
  const std::size_t before_continue = run.Output().size();

  ASSERT_EQ(kill(-run.program(), SIGCONT), 0);  // fg: the job goes on in the foreground
  EXPECT_TRUE(WaitUntil([&] {
    const std::string out = run.Output();
    return out.find(kPrompt, before_continue) != std::string::npos;
  })) << "the screen was not drawn again";
  screen.Catch(run.Output());
  EXPECT_TRUE(screen.term().AltScreen());
  EXPECT_TRUE(screen.Shows(kPrompt));
  const auto continued = run.Modes();
  ASSERT_TRUE(continued);
  EXPECT_EQ(continued->c_lflag & (ICANON | ECHO | ISIG), 0u) << "keys are not raw again";

  run.Type("\x03");  // and the demo still takes keys: Ctrl-C ends it
  const std::optional<int> code = run.WaitExit(10s);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  const auto after = run.Modes();
  ASSERT_TRUE(after);
  EXPECT_TRUE(SameModes(*after, run.InitialModes()));
  fs::remove_all(dumps);
}

}  // namespace
}  // namespace qx::test

#endif  // QX_HAVE_VTERM
