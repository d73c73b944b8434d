// A terminal run recorded with --gif, --cast, --wav and --sound-trace, ended from outside in a
// real terminal (tmux) at three points of the demo: during the opening (in real time, between
// key waits), at the first key wait, and in the graphics scene. Whatever ends it — SIGHUP,
// SIGINT, SIGTERM, or the pane closed under it — every recording is whole afterwards (giftext
// and a JSON reader read them to the end), and the exit code is the one a shell reports for the
// signal (129 for a terminal that went away).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/file_text.h"
#include "support/recording_check.h"
#include "support/tmux.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A tmux server of the test's own running `script` in its one pane.
class Pane : public TmuxServer {
 public:
  Pane(const std::string& script, const std::string& name)
      : TmuxServer("rec-end-" + name, "sh -c " + ShellQuote(script)) {}
};

enum class Ending { kHangUp, kInterrupt, kTerminate, kPaneClosed };
enum class Point { kOpening, kFirstKeyWait, kGraphicsScene };

struct Case {
  const char* name;
  Ending ending;
  Point point;
  int code;  // as the shell reports it
};

std::string Name(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

class RecordingEnd : public ::testing::TestWithParam<Case> {};

TEST_P(RecordingEnd, LeavesEveryRecordingWhole) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  if (!HaveGiftext() || !HavePython3()) GTEST_SKIP() << "giftext or python3 is not installed";
  const Case& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("qx-rec-end-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir / "dumps");
  // The shell stays through the pane's end to tell the program's exit code.
  const std::string demo = std::string(QX_DEMO_BINARY) +
                           " --frontend terminal --dump-dir dumps --gif r.gif --cast " +
                           "r.cast --wav r.wav --sound-trace r.trace" +
                           (c.point == Point::kOpening ? " --real-time" : " --virtual-time");
  const Pane pane("trap '' HUP; cd " + ShellQuote(dir.string()) +
                      "; echo $$ > shell; TERM=xterm-256color " + demo +
                      " 2>errors; echo $? > code",
                  c.name);
  ASSERT_TRUE(WaitFor([&] { return FileText(dir / "shell").ends_with("\n"); }));
  const std::string shell = FileText(dir / "shell");
  std::string child;
  ASSERT_TRUE(WaitFor([&] {
    child = Output("cat /proc/" + shell.substr(0, shell.size() - 1) + "/task/*/children").first;
    return !child.empty();
  }));
  switch (c.point) {
    case Point::kOpening:
      // The title is being drawn: the program is in its delays, far from a key wait.
      ASSERT_TRUE(
          WaitFor([&] { return pane.Capture().find_first_not_of(" \n") != std::string::npos; }));
      ASSERT_FALSE(fs::exists(dir / "dumps" / "0001.txt"));
      break;
    case Point::kFirstKeyWait:
      ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "dumps" / "0001.txt"); }));
      break;
    case Point::kGraphicsScene:
      for (int wait = 1; wait < 12; ++wait) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.txt", wait);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "dumps" / name); })) << name;
        pane.Tmux("send-keys -t 0 Enter");
      }
      ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "dumps" / "0012.txt"); }));
      ASSERT_EQ(FileText(dir / "dumps" / "0012.txt").rfind("mode 18 ", 0), 0u)
          << "not the graphics scene";
      break;
  }
  const pid_t pid = std::stoi(child);
  switch (c.ending) {
    case Ending::kHangUp:
      ASSERT_EQ(kill(pid, SIGHUP), 0);
      break;
    case Ending::kInterrupt:
      ASSERT_EQ(kill(pid, SIGINT), 0);
      break;
    case Ending::kTerminate:
      ASSERT_EQ(kill(pid, SIGTERM), 0);
      break;
    case Ending::kPaneClosed:
      pane.Tmux("kill-pane -t 0");
      break;
  }
  ASSERT_TRUE(WaitFor([&] { return FileText(dir / "code").ends_with("\n"); }))
      << "the program did not end";
  EXPECT_EQ(FileText(dir / "code"), std::to_string(c.code) + "\n") << FileText(dir / "errors");
  std::string size;
  EXPECT_EQ(GifReadsWhole(dir / "r.gif", &size), "");
  // A run that never left text mode is the text screen's size; the graphics scene's is larger.
  EXPECT_EQ(size, c.point == Point::kGraphicsScene ? "720x480" : "720x400");
  EXPECT_EQ(CastReadsWhole(dir / "r.cast"), "");
  EXPECT_EQ(WavReadsWhole(dir / "r.wav"), "");
  const std::string trace = FileText(dir / "r.trace");
  EXPECT_TRUE(trace.empty() || trace.ends_with("\n")) << "a sound trace cut in a line";
  // The run's end is in the recordings: the dump of its last screen was written.
  EXPECT_TRUE(fs::exists(dir / "dumps" / "final.txt"));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    EndingsAndPoints, RecordingEnd,
    ::testing::Values(Case{"HangUpInTheOpening", Ending::kHangUp, Point::kOpening, 129},
                      Case{"HangUpAtAKeyWait", Ending::kHangUp, Point::kFirstKeyWait, 129},
                      Case{"HangUpInGraphics", Ending::kHangUp, Point::kGraphicsScene, 129},
                      Case{"InterruptInTheOpening", Ending::kInterrupt, Point::kOpening, 130},
                      Case{"InterruptAtAKeyWait", Ending::kInterrupt, Point::kFirstKeyWait, 130},
                      Case{"InterruptInGraphics", Ending::kInterrupt, Point::kGraphicsScene, 130},
                      Case{"TerminateInTheOpening", Ending::kTerminate, Point::kOpening, 143},
                      Case{"TerminateAtAKeyWait", Ending::kTerminate, Point::kFirstKeyWait, 143},
                      Case{"TerminateInGraphics", Ending::kTerminate, Point::kGraphicsScene, 143},
                      Case{"PaneClosedInTheOpening", Ending::kPaneClosed, Point::kOpening, 129},
                      Case{"PaneClosedAtAKeyWait", Ending::kPaneClosed, Point::kFirstKeyWait, 129},
                      Case{"PaneClosedInGraphics", Ending::kPaneClosed, Point::kGraphicsScene,
                           129}),
    Name);

}  // namespace
}  // namespace qx::test
