// The painter in a real terminal (a tmux pane, or a pseudo-terminal of the test's own): killed
// with unsaved changes (SIGTERM, SIGHUP, the pane's session killed, the terminal gone) it
// leaves a recovery copy holding them, which the next start offers; the quit question takes
// only its answers, and Esc never quits.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <quorvantix/windows/window_source.h>
#include "frontends/terminal/pty_program.h"
#include "painter/painter_run.h"
#include "support/file_text.h"
#include "support/tmux.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using paint_run::Paint;
using paint_run::Saved;
using paint_run::SavedCell;

// The painter on `win` in a tmux pane of its own server, its screens dumped at each key wait
// into dir/term, its standard error in dir/err and its exit code in dir/code.
class PainterPane {
 public:
  static std::string Script(const fs::path& dir, const std::string& win) {
    fs::create_directories(dir / "term");
    return "cd " + ShellQuote(dir.string()) + "; echo $$ > shell; TERM=tmux-256color " +
           QX_PAINT_BINARY + " --frontend terminal --dump-dir term " + ShellQuote(win) +
           " 2> err; echo $? > code; sleep 60";
  }

  PainterPane(const fs::path& dir, const std::string& win)
      : dir_(dir),
        server_("paint-" + dir.filename().string(), "sh -c " + ShellQuote(Script(dir, win))) {}

  std::string Tmux(const std::string& args) const { return server_.Tmux(args); }
  // Sends one key and waits for the painter to come to its next key wait.
  bool Key(const std::string& key) {
    Tmux("send-keys -t 0 " + key);
    return WaitForWait(++waits_);
  }
  bool WaitForWait(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", n);
    return WaitFor([&] { return fs::exists(dir_ / "term" / name); });
  }
  bool Started() {
    return WaitForWait(waits_ = 1) && WaitFor([&] { return Painter() > 0; });
  }
  // The painter's process: the pane shell's child.
  int Painter() const {
    const std::string shell = FileText(dir_ / "shell");
    if (shell.empty()) return 0;
    const std::string child =
        ShellOutput("cat /proc/" + shell.substr(0, shell.size() - 1) + "/task/*/children");
    return child.empty() ? 0 : std::atoi(child.c_str());
  }
  std::string Code() const { return FileText(dir_ / "code"); }

 private:
  fs::path dir_;
  TmuxServer server_;
  int waits_ = 0;
};

fs::path TempDir(const std::string& name) {
  fs::path d =
      fs::temp_directory_path() / ("qx-paint-tmux-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// 0: the pane's session killed, else the signal sent to the painter.
class PainterEndingTest : public ::testing::TestWithParam<int> {};

TEST_P(PainterEndingTest, UnsavedChangesAreKeptInARecoveryCopyThatTheNextStartOffers) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed (scripts/packages.extra lists it)";
  const int sig = GetParam();
  const fs::path dir = TempDir("ending" + std::to_string(sig));
  const fs::path copy = dir / ".w.win.recover";
  int painter = 0;
  {
    PainterPane pane(dir, "w.win");
    ASSERT_TRUE(pane.Started());
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(pane.Key(key)) << key;
    painter = pane.Painter();
    ASSERT_GT(painter, 0);
    if (sig == 0) {
      pane.Tmux("kill-session");
    } else {
      ASSERT_EQ(kill(painter, sig), 0);
      ASSERT_TRUE(WaitFor([&] { return !pane.Code().empty(); }));
      EXPECT_EQ(pane.Code(), std::to_string(128 + sig) + "\n");
    }
    ASSERT_TRUE(WaitFor([&] { return kill(painter, 0) != 0; })) << "the painter did not end";
  }
  ASSERT_TRUE(fs::exists(copy));
  const WindowSource kept = Saved(copy);
  ASSERT_GT(kept.Width(), 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(SavedCell(kept, c, 0).first, "abc"[c]) << c;
  EXPECT_EQ(SavedCell(kept, 3, 0).first, 0);
  EXPECT_NE(FileText(dir / "err").find("are kept in .w.win.recover"), std::string::npos)
      << FileText(dir / "err");
  EXPECT_FALSE(fs::exists(dir / "w.win"));  // never saved

  // The next start offers the copy; taken and saved, the file holds the edits.
  ASSERT_EQ(Paint(dir, "\"y\" F2 AltX", dir / "w.win"), 0);
  const WindowSource saved = Saved(dir / "w.win");
  EXPECT_EQ(saved.cells, kept.cells);
  EXPECT_FALSE(fs::exists(copy));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Endings, PainterEndingTest, ::testing::Values(SIGTERM, SIGHUP, 0),
                         [](const auto& tc) {
                           return tc.param == 0 ? std::string("KillSession")
                                                : std::string(sigabbrev_np(tc.param));
                         });

// The terminal going away without a SIGHUP (its shell ignores it): the painter sees the
// hang-up on the terminal, ends with 129, and keeps its unsaved changes on the way out.
TEST(PainterHangUpTest, ALostTerminalKeepsTheUnsavedChanges) {
  const fs::path dir = TempDir("hangup");
  const fs::path win = dir / "h.win", copy = dir / ".h.win.recover";
  PtyProgram run({QX_PAINT_BINARY, "--frontend", "terminal", "--dump-dir", (dir / "term").string(),
                  win.string()});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "term" / "0001.txt"); }));
  run.Type("h");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "term" / "0002.txt"); }));
  run.Type("i");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "term" / "0003.txt"); }));
  run.CloseTerminal();
  const std::optional<int> code = run.WaitExit(10s);
  ASSERT_TRUE(code) << "the painter did not end after its terminal went away";
  EXPECT_EQ(*code, 129);
  const WindowSource kept = Saved(copy);
  ASSERT_GT(kept.Width(), 2);
  EXPECT_EQ(SavedCell(kept, 0, 0).first, 'h');
  EXPECT_EQ(SavedCell(kept, 1, 0).first, 'i');
  EXPECT_FALSE(fs::exists(win));
  fs::remove_all(dir);
}

// While the painter runs, unsaved changes reach the recovery copy within seconds, so that
// even an ending nothing can catch (SIGKILL, a power cut) keeps them.
TEST(PainterTmuxTest, ARecoveryCopyIsKeptWhileEditing) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = TempDir("kept");
  const fs::path copy = dir / ".k.win.recover";
  PainterPane pane(dir, "k.win");
  ASSERT_TRUE(pane.Started());
  for (const char* key : {"x", "y"}) ASSERT_TRUE(pane.Key(key)) << key;
  ASSERT_TRUE(WaitFor([&] { return fs::exists(copy); }, 10s));
  const int painter = pane.Painter();
  ASSERT_GT(painter, 0);
  ASSERT_EQ(kill(painter, SIGKILL), 0);
  ASSERT_TRUE(WaitFor([&] { return !pane.Code().empty(); }));
  const WindowSource kept = Saved(copy);
  ASSERT_GT(kept.Width(), 2);
  EXPECT_EQ(SavedCell(kept, 0, 0).first, 'x');
  EXPECT_EQ(SavedCell(kept, 1, 0).first, 'y');
  fs::remove_all(dir);
}

// Two programs on one file: the painter's save finds the file changed on disk since it was
// opened and asks; N keeps the other's bytes, Y writes the window over them.
TEST(PainterTmuxTest, ASaveOverAFileChangedOnDiskAsksFirst) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = TempDir("changed");
  fs::copy_file(fs::path(QX_SOURCE_DIR) / "src/windows/library/004-press-any-key.win",
                dir / "w.win");
  PainterPane pane(dir, "w.win");
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.Key("x"));
  std::ofstream(dir / "w.win") << "written by another program\n";
  ASSERT_TRUE(pane.Key("F2"));
  EXPECT_NE(pane.Tmux("capture-pane -p -t 0").find("w.win changed on disk since it was opened"),
            std::string::npos)
      << pane.Tmux("capture-pane -p -t 0");
  ASSERT_TRUE(pane.Key("n"));
  EXPECT_EQ(FileText(dir / "w.win"), "written by another program\n");
  EXPECT_NE(pane.Tmux("capture-pane -p -t 0").find("not saved: w.win changed on disk"),
            std::string::npos);
  for (const char* key : {"F2", "y"}) ASSERT_TRUE(pane.Key(key)) << key;
  pane.Tmux("send-keys -t 0 M-x");
  ASSERT_TRUE(WaitFor([&] { return !pane.Code().empty(); }));
  EXPECT_EQ(pane.Code(), "0\n");  // saved: the quit asks nothing
  const WindowSource w = Saved(dir / "w.win");
  ASSERT_GT(w.Width(), 0);
  EXPECT_EQ(SavedCell(w, 0, 0).first, 'x');
  fs::remove_all(dir);
}

// F10 opens the menu bar and Esc closes it; a second Esc cancels nothing and quits nothing, so
// "nice" typed after it is text in the window. The quit question (AltX) takes only Y, N and
// Esc: a Q does nothing there, Esc stays, Y saves and ends.
TEST(PainterTmuxTest, EscNeverQuitsAndTheQuitQuestionTakesOnlyItsAnswers) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = TempDir("quit");
  PainterPane pane(dir, "p.win");
  ASSERT_TRUE(pane.Started());
  for (const char* key : {"a", "b", "F10", "Escape", "Escape", "n", "i", "c", "e"})
    ASSERT_TRUE(pane.Key(key)) << key;
  EXPECT_EQ(pane.Code(), "");  // still running
  EXPECT_NE(pane.Tmux("capture-pane -p -t 0").find("abnice"), std::string::npos)
      << pane.Tmux("capture-pane -p -t 0");
  for (const char* key : {"M-x", "q", "Escape"}) ASSERT_TRUE(pane.Key(key)) << key;
  EXPECT_EQ(pane.Code(), "");
  ASSERT_TRUE(pane.Key("M-x"));
  EXPECT_NE(pane.Tmux("capture-pane -p -t 0").find("Save the changes before quitting?"),
            std::string::npos);
  pane.Tmux("send-keys -t 0 y");
  ASSERT_TRUE(WaitFor([&] { return !pane.Code().empty(); }));
  EXPECT_EQ(pane.Code(), "0\n");
  const WindowSource w = Saved(dir / "p.win");
  ASSERT_GT(w.Width(), 6);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(SavedCell(w, c, 0).first, "abnice"[c]) << c;
  EXPECT_FALSE(fs::exists(dir / ".p.win.recover"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
