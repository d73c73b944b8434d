// A real-time run in a real terminal (tmux), its keys recorded with --record-keys, replayed
// headless: every screen dump is the same, the graphics scene's star field included, since the
// recording carries the seed that Randomize took from the clock. The pane's program is the
// demo's start-up and graphics scene, run by this test binary on the shared command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/graphics_scene.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/program/program_main.h>
#include "support/file_text.h"
#include "support/tmux.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program of both runs: the shared command line from QX_REPLAY_ARGS, then the demo's
// start-up, its graphics scene, a key wait in text mode and the demo's ending.
TEST(ReplayChild, DISABLED_GraphicsScene) {
  const char* given = std::getenv("QX_REPLAY_ARGS");
  if (!given) GTEST_SKIP() << "run by RecordedReplay";
  std::vector<std::string> words{"replay-child"};
  std::istringstream in(given);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  const int code = RunProgramWithOptions(static_cast<int>(argv.size()), argv.data(),
                                         {"replay-child", "The graphics scene.\n"}, [] {
                                           if (!DemoStartUp()) Halt(0);
                                           GraphicsScene();
                                           WaitForKey();
                                           Halt(0);
                                         });
  std::_Exit(code);
}

std::map<std::string, std::string> Dumps(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    files[e.path().filename().string()] = FileText(e.path());
  }
  return files;
}

TEST(RecordedReplay, ARealTimeRunReplaysHeadlessToTheSameScreensGraphicsIncluded) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("qx-replay-seed-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "term");
  fs::create_directories(dir / "replay");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string child = ShellQuote(self) +
                            " --gtest_filter=ReplayChild.DISABLED_GraphicsScene"
                            " --gtest_also_run_disabled_tests";
  const std::string script = "cd " + ShellQuote(dir.string()) +
                             "; QX_REPLAY_ARGS='--frontend terminal --dump-dir term "
                             "--record-keys typed.keys' TERM=xterm-256color " +
                             child + " >child.log 2>&1; echo $? > code";
  TmuxServer pane("replay", "sh -c " + ShellQuote(script));
  const auto keys = [&](const char* k) { pane.Tmux(std::string("send-keys -t 0 ") + k); };
  // The graphics scene's key wait, then the text mode's.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "term" / "0001.txt"); }))
      << FileText(dir / "child.log");
  keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "term" / "0002.txt"); }));
  keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return FileText(dir / "code").ends_with("\n"); }));
  pane.Tmux("kill-server");
  EXPECT_EQ(FileText(dir / "code"), "0\n") << FileText(dir / "child.log");
  const std::string typed = FileText(dir / "typed.keys");
  EXPECT_NE(typed.find("%randomize "), std::string::npos) << typed;

  const std::string replay = "cd " + ShellQuote(dir.string()) +
                             " && QX_REPLAY_ARGS='--frontend headless --keys typed.keys "
                             "--dump-dir replay' " +
                             child + " >replay.log 2>&1";
  ASSERT_EQ(std::system(replay.c_str()), 0) << FileText(dir / "replay.log");
  const auto term = Dumps(dir / "term"), replayed = Dumps(dir / "replay");
  ASSERT_TRUE(term.contains("0001.png"));
  EXPECT_EQ(term.at("0001.txt").rfind("mode 18 ", 0), 0u) << "not the graphics scene";
  EXPECT_TRUE(term.contains("final.txt"));
  ASSERT_EQ(term.size(), replayed.size());
  for (const auto& [name, bytes] : term) {
    EXPECT_TRUE(replayed.contains(name) && replayed.at(name) == bytes)
        << name << " differs in the replay\n"
        << typed;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
