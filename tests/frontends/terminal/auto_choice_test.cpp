// `--frontend auto` (the default) on a pseudo-terminal: the terminal front end whenever the
// program has a terminal and no key script, whatever its standard output is; headless with a
// key script, or with no terminal at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontends/terminal/pty_program.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct AutoCase {
  const char* name;
  bool stdout_to_file;
  bool no_terminal;
  const char* key_script;  // nullptr: none given
  bool terminal_shown;     // the demo's screen is drawn on the terminal
  int exit_code;
};

void PrintTo(const AutoCase& c, std::ostream* os) {
  *os << c.name;
}

class AutoFrontendTest : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoFrontendTest, PicksTheTerminalWhenThereIsOneAndNoKeyScript) {
  const AutoCase& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("qx-auto-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir / "dumps");
  std::vector<std::string> args{QX_DEMO_BINARY, "--virtual-time", "--dump-dir",
                                (dir / "dumps").string()};
  if (c.key_script) {
    std::ofstream(dir / "keys") << c.key_script << "\n";
    args.insert(args.end(), {"--keys", (dir / "keys").string()});
  }
  PtyOptions options;
  options.no_terminal = c.no_terminal;
  if (c.stdout_to_file) options.stdout_file = (dir / "stdout").string();
  PtyProgram run(args, options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "dumps/0001.txt"); }))
      << "the demo never reached its first key wait";
  if (c.terminal_shown) {
    EXPECT_TRUE(
        WaitUntil([&] { return run.Output().find("Press Any Key") != std::string::npos; }, 5s))
        << "the terminal does not show the demo's screen";
    run.Type("\x03");  // Ctrl-C at the pause ends the demo
  }
  const std::optional<int> code = run.WaitExit(10s);
  ASSERT_TRUE(code) << "the demo did not end";
  EXPECT_EQ(*code, c.exit_code);
  if (!c.terminal_shown) {
    EXPECT_EQ(run.Output().find("\x1b[?1049h"), std::string::npos) << "the terminal was taken";
  }
  if (c.stdout_to_file) {
    EXPECT_EQ(fs::file_size(dir / "stdout"), 0u) << "the screen went to standard output";
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, AutoFrontendTest,
    ::testing::Values(AutoCase{"OutputRedirected", true, false, nullptr, true, 0},
                      AutoCase{"KeyScriptOnATerminal", false, false, "CtrlC", false, 0},
                      AutoCase{"NoTerminal", false, true, nullptr, false, 3}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
