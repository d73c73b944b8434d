// The terminal going away ends the run: the demo on a pseudo-terminal whose "shell" ignores
// SIGHUP (so that only the terminal's end of file tells), the terminal closed while the demo
// reads a key, polls the keyboard in the field editor, or sleeps in a scene's delay. Each time
// the run ends with exit code 129, its exit procedures run and its last screen is recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "frontends/terminal/pty_program.h"
#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct HangUpCase {
  const char* name;
  bool real_time;
  int enters;             // pauses passed with Enter before the terminal goes away
  const char* wait_text;  // and what the screen at the last wait shows
};

void PrintTo(const HangUpCase& c, std::ostream* os) {
  *os << c.name;
}

class HangUpTest : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUpTest, ClosingTheTerminalEndsTheRunWithExitCode129) {
  const HangUpCase& c = GetParam();
  const fs::path dumps =
      fs::temp_directory_path() / ("qx-hangup-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dumps);
  fs::create_directories(dumps);
  PtyProgram run({QX_DEMO_BINARY, "--frontend", "terminal",
                  c.real_time ? "--real-time" : "--virtual-time", "--dump-dir", dumps.string()});
  ASSERT_TRUE(run.Started());
  auto wait_name = [](int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.txt", n);
    return std::string(name);
  };
  if (c.real_time) {
    // The title scene's opening is a run of delays: the terminal goes away in one of them.
    ASSERT_TRUE(WaitUntil([&] { return run.Output().find("\x1b[?1049h") != std::string::npos; }));
    std::this_thread::sleep_for(400ms);
    ASSERT_FALSE(fs::exists(dumps / wait_name(1))) << "the demo is at a key wait already";
  } else {
    for (int n = 1; n <= c.enters + 1; ++n) {
      ASSERT_TRUE(WaitUntil([&] { return fs::exists(dumps / wait_name(n)); }))
          << "the demo never reached wait " << n;
      if (n <= c.enters) run.Type("\r");
    }
    EXPECT_NE(FileText(dumps / wait_name(c.enters + 1)).find(c.wait_text), std::string::npos);
  }
  run.CloseTerminal();
  const std::optional<int> code = run.WaitExit(10s);
  ASSERT_TRUE(code) << "the demo did not end after its terminal went away";
  EXPECT_EQ(*code, 129);
  EXPECT_NE(FileText(dumps / "final.txt").find("Thank you for watching!"), std::string::npos)
      << "the exit procedures did not show the closing notice";
  fs::remove_all(dumps);
}

INSTANTIATE_TEST_SUITE_P(States, HangUpTest,
                         ::testing::Values(HangUpCase{"KeyRead", false, 0, "Press Any Key"},
                                           HangUpCase{"FieldEditorPollLoop", false, 12, "$149.95"},
                                           HangUpCase{"DelayInAScene", true, 0, ""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
