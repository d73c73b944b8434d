// A window run recorded with --gif and --cast on a real X display (Xvfb), ended from outside at
// three points of the demo: during the opening (real time, between key waits), at the first key
// wait and in the graphics scene. SIGHUP, SIGINT and SIGTERM end it with 128 + the signal and
// every recording whole (giftext and a JSON reader read them to the end, the WAV file's header
// gives its size). A window destroyed under the program ends it at once (the X library's
// doing), and the recordings are still whole as far as the last key wait, where they were
// flushed. So it is when the X server itself goes away: the process ends, and does not hang in
// its clean-up.
#ifdef QX_HAVE_SDL2

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/file_text.h"
#include "support/recording_check.h"
#include "support/xvfb.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The bound only fails a run that hangs: a sanitizer build on a loaded machine is slow.
bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit = 60s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return ready();
}

enum class Point { kOpening, kFirstKeyWait, kGraphicsScene };

struct Case {
  const char* name;
  int signal;  // 0: the window is destroyed instead
  Point point;
  bool server_gone = false;  // instead of either, the X server goes away
};

class WindowRecordingEnd : public ::testing::TestWithParam<Case> {};

// The window process, killed when the test leaves without having seen it end (a step that
// failed or timed out), so that no run is left behind.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ~ChildProcess() {
    if (pid_ <= 0 || reaped_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether it has ended, its status then in `status`.
  bool Ended(int& status) {
    reaped_ = reaped_ || waitpid(pid_, &status, WNOHANG) == pid_;
    return reaped_;
  }

 private:
  pid_t pid_;
  bool reaped_ = false;
};

TEST_P(WindowRecordingEnd, LeavesEveryRecordingWhole) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  if (!HaveGiftext() || !HavePython3()) GTEST_SKIP() << "giftext or python3 is not installed";
  const Case& c = GetParam();
  Xvfb xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const fs::path dir =
      fs::temp_directory_path() / ("qx-win-rec-end-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string gif = (dir / "r.gif").string(), cast = (dir / "r.cast").string();
  const std::string errors = (dir / "errors").string(), wav = (dir / "r.wav").string();
  const pid_t child = fork();
  if (child == 0) {
    // Ended with the test, should the test itself be killed (a time-out of the test runner).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    freopen("/dev/null", "r", stdin);
    freopen(errors.c_str(), "w", stderr);
    execl(QX_DEMO_BINARY, QX_DEMO_BINARY, "--frontend", "window", "--gif", gif.c_str(), "--cast",
          cast.c_str(), "--wav", wav.c_str(),
          c.point == Point::kOpening ? "--real-time" : "--virtual-time",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  ChildProcess window(child);
  const std::string x = "DISPLAY=" + xvfb.display() + " xdotool ";
  const auto at_wait = [&](int n) {
    return FileText(cast).find("\"key wait " + std::to_string(n) + "\"") != std::string::npos;
  };
  switch (c.point) {
    case Point::kOpening:
      // The recording is open (it opens at the first wait): the opening scene is drawing.
      ASSERT_TRUE(WaitFor([&] { return fs::exists(gif) && fs::exists(cast); }));
      ASSERT_FALSE(at_wait(1));
      break;
    case Point::kFirstKeyWait:
      ASSERT_TRUE(WaitFor([&] { return at_wait(1); }));
      break;
    case Point::kGraphicsScene:
      ASSERT_TRUE(WaitFor([&] { return at_wait(1); }));
      ASSERT_EQ(Output(x + "search --sync --name Quorvantix windowfocus --sync").second, 0);
      for (int wait = 1; wait < 12; ++wait) {
        ASSERT_TRUE(WaitFor([&] { return at_wait(wait); })) << wait;
        ASSERT_EQ(Output(x + "key Return").second, 0);
      }
      ASSERT_TRUE(WaitFor([&] { return at_wait(12); }));
      break;
  }
  if (c.server_gone) {
    xvfb.Stop(SIGKILL);
  } else if (c.signal != 0) {
    ASSERT_EQ(kill(child, c.signal), 0);
  } else {
    ASSERT_EQ(Output(x + "search --name Quorvantix windowclose").second, 0);
  }
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return window.Ended(status); })) << "the window process did not end";
  if (c.signal != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << FileText(errors);
    EXPECT_EQ(WTERMSIG(status), c.signal);
  }
  if (c.server_gone) {
    EXPECT_TRUE(WIFEXITED(status)) << FileText(errors);
    EXPECT_NE(FileText(errors).find("X connection"), std::string::npos) << FileText(errors);
  }
  std::string size;
  EXPECT_EQ(GifReadsWhole(gif, &size), "");
  const bool graphics_shown = c.point == Point::kGraphicsScene && c.signal != 0;
  EXPECT_EQ(size, graphics_shown ? "720x480" : "720x400");
  EXPECT_EQ(CastReadsWhole(cast), "");
  // The WAV file's header was written again at the last key wait, and the program, waiting
  // there, sounded nothing since.
  EXPECT_EQ(WavReadsWhole(wav), "");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    EndingsAndPoints, WindowRecordingEnd,
    ::testing::Values(Case{"HangUpInTheOpening", SIGHUP, Point::kOpening},
                      Case{"HangUpAtAKeyWait", SIGHUP, Point::kFirstKeyWait},
                      Case{"HangUpInGraphics", SIGHUP, Point::kGraphicsScene},
                      Case{"InterruptInTheOpening", SIGINT, Point::kOpening},
                      Case{"InterruptAtAKeyWait", SIGINT, Point::kFirstKeyWait},
                      Case{"InterruptInGraphics", SIGINT, Point::kGraphicsScene},
                      Case{"TerminateInTheOpening", SIGTERM, Point::kOpening},
                      Case{"TerminateAtAKeyWait", SIGTERM, Point::kFirstKeyWait},
                      Case{"TerminateInGraphics", SIGTERM, Point::kGraphicsScene},
                      Case{"DestroyedAtAKeyWait", 0, Point::kFirstKeyWait},
                      Case{"DestroyedInGraphics", 0, Point::kGraphicsScene},
                      Case{"ServerGoneInGraphics", 0, Point::kGraphicsScene, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test

#endif  // QX_HAVE_SDL2
