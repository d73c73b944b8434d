// The demo's command line, parsed in-process and through the program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "demo/command_line.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, GoodOptionsFillTheMachineAndFrontEnd) {
  const auto p =
      ParseCommandLine({"--frontend", "headless", "--adapter", "ega", "--rows", "43", "--machine",
                        "xt", "--heap", "65536", "--virtual-time", "--second-adapter", "mda"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.frontend.kind, FrontendKind::kHeadless);
  EXPECT_EQ(p.options.machine.adapter, AdapterKind::kEga);
  EXPECT_EQ(p.options.machine.second_adapter, AdapterKind::kMda);
  EXPECT_EQ(p.options.machine.rows, 43);
  EXPECT_EQ(p.options.machine.machine, MachineClass::kXt);
  EXPECT_EQ(p.options.machine.heap_bytes, 65536u);
  EXPECT_EQ(p.options.real_time, false);
  const auto t =
      ParseCommandLine({"--frontend", "terminal", "--colors", "256", "--esc-timeout", "0"});
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.options.frontend.colors, ColorMode::kIndexed256);
  EXPECT_EQ(t.options.frontend.esc_timeout_ms, 0u);
  EXPECT_EQ(ParseCommandLine({"--colors", "auto"}).options.frontend.colors, std::nullopt);
}

TEST(CommandLineTest, BadOptionsAndValuesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* words;
  };
  const std::vector<Case> cases{
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--adapter", "tandy"}, "unknown adapter 'tandy'"},
      {{"--adapter"}, "needs a value"},
      {{"--rows", "30"}, "25, 43 or 50"},
      {{"--adapter", "cga", "--rows", "43"}, "no 43-line"},
      {{"--adapter", "ega", "--rows", "50"}, "no 50-line"},
      {{"--machine", "ps2"}, "unknown machine"},
      {{"--heap", "lots"}, "number of bytes"},
      {{"--heap", "10"}, "heap must be"},
      {{"--frontend", "tv"}, "unknown front end"},
      {{"--keys", "/nonexistent/keys"}, "cannot read key script"},
      {{"--adapter", "vga", "--second-adapter", "ega"}, "second adapter"},
      {{"--colors", "sepia"}, "unknown colours 'sepia'"},
      {{"--esc-timeout", "-5"}, "needs milliseconds"},
  };
  for (const Case& c : cases) {
    const auto p = ParseCommandLine(c.args);
    EXPECT_NE(p.error.find(c.words), std::string::npos) << c.args[0] << ": " << p.error;
  }
}

// Runs the demo program with `args`, standard input from `input`; returns the exit code.
int RunDemo(const std::string& args, const std::string& input, std::string* err = nullptr) {
  // Tests run in parallel processes: every call gets files of its own.
  static int calls = 0;
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++calls);
  const fs::path in = fs::temp_directory_path() / ("qx-demo-stdin-" + tag);
  const fs::path errf = fs::temp_directory_path() / ("qx-demo-stderr-" + tag);
  std::ofstream(in) << input;
  const std::string cmd = std::string(QX_DEMO_BINARY) + " " + args + " < " + in.string() +
                          " > /dev/null 2> " + errf.string();
  const int status = std::system(cmd.c_str());
  if (err) {
    std::ifstream e(errf);
    std::ostringstream s;
    s << e.rdbuf();
    *err = s.str();
  }
  fs::remove(in);
  fs::remove(errf);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoProgramTest, OneKeyScriptEndsWithZeroAndWritesTheDump) {
  const fs::path dir = fs::temp_directory_path() / "qx-demo-onekey";
  fs::remove_all(dir);
  // Ctrl-C at the first key wait ends the demonstration.
  EXPECT_EQ(RunDemo("--frontend headless --keys - --dump-dir " + dir.string(), "CtrlC\n"), 0);
  std::ifstream dump(dir / "0001.txt");
  std::string head;
  std::getline(dump, head);
  EXPECT_EQ(head.rfind("mode 3  cols 80  rows 25  cursor ", 0), 0u) << head;
  EXPECT_TRUE(fs::exists(dir / "final.txt"));
}

TEST(DemoProgramTest, TooSmallAHeapEndsWithTheErrorReportAndTheNotice) {
  const fs::path dir = fs::temp_directory_path() / "qx-demo-smallheap";
  fs::remove_all(dir);
  // Every wait of the demo gets a key (End, Enter and Esc in turn also leave the forms and the
  // sound menu); the colour-map editor cannot have its working copy.
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += "End Enter Esc\n";
  EXPECT_EQ(RunDemo("--frontend headless --heap 10000 --keys - --dump-dir " + dir.string(), keys),
            0);
  bool reported = false;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    reported = reported || line.rfind("Windowing error 92 occurred", 0) == 0;
  }
  EXPECT_TRUE(reported);
  std::ifstream final_dump(dir / "final.txt");
  std::string all((std::istreambuf_iterator<char>(final_dump)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Thank you for watching!"), std::string::npos);
}

TEST(DemoProgramTest, ExitCodesForBadCommandLinesAndExhaustedScripts) {
  std::string err;
  EXPECT_EQ(RunDemo("--frontend headless --rows 44", "", &err), 2);
  EXPECT_NE(err.find("rows"), std::string::npos);
  EXPECT_NE(err.find("usage:"), std::string::npos);
  EXPECT_EQ(RunDemo("--frontend headless --keys -", "Enter Nope\n", &err), 2);
  EXPECT_NE(err.find("line 1, column 7: unknown key 'Nope'"), std::string::npos) << err;
  EXPECT_EQ(RunDemo("--frontend headless --keys -", "# nothing\n"), 3);
  EXPECT_EQ(RunDemo("--help", ""), 0);
  EXPECT_EQ(RunDemo("--version", ""), 0);
}

}  // namespace
}  // namespace qx::test
