// Outputs that are an input or another output are refused before the run starts: exit code 2,
// a reason that names both, and the folder left exactly as it was (no file made, none changed).
// Standard output (-) and the same file under another name (a hard link, a symbolic link,
// another spelling of the path) count as the same file; devices may take any number of outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Every file under `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    files[name] = e.is_directory() ? "(folder)" : FileText(e.path());
  }
  return files;
}

struct DemoRun {
  int code;
  std::string errors;
};

// The demo run headless in `dir` with `args` (a shell's words, redirections allowed).
DemoRun Demo(const fs::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && " + QX_DEMO_BINARY +
                              " --frontend headless " + args + " 2>errors.out";
  const int status = std::system(command.c_str());
  DemoRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(dir / "errors.out")};
  fs::remove(dir / "errors.out");
  return r;
}

class OutputCollisions : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qx-collide-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "dumps");
    std::ofstream(dir_ / "k.keys") << "Enter CtrlC\n";
    std::ofstream(dir_ / "keys.png") << "Enter CtrlC\n";
    std::ofstream(dir_ / "dumps" / "final.txt") << "Enter CtrlC\n";
    std::ofstream(dir_ / "old.gif") << "a GIF of yesterday\n";
    fs::create_hard_link(dir_ / "k.keys", dir_ / "hard.keys");
    fs::create_symlink("old.gif", dir_ / "link.gif");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(OutputCollisions, AreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* args;
    const char* first;  // the two the message names
    const char* second;
  };
  const Case kCases[] = {
      {"--keys k.keys --wav k.keys", "--wav 'k.keys' is the input of", "--keys 'k.keys'"},
      {"--keys k.keys --gif same --cast same", "--gif 'same'", "--cast 'same'"},
      {"--keys k.keys --sound-trace t --wav ./t", "--sound-trace 't'", "--wav './t'"},
      {"--keys k.keys --cast new/../x.cast --gif x.cast", "--cast 'new/../x.cast'",
       "--gif 'x.cast'"},
      {"--keys k.keys --sound-trace hard.keys", "--sound-trace 'hard.keys' is the input of",
       "--keys 'k.keys'"},
      {"--keys - --wav k.keys <k.keys", "--wav 'k.keys' is the input of", "--keys -"},
      {"--keys k.keys --gif - --cast - >out", "--gif -", "--cast -"},
      {"--keys k.keys --gif - --cast out >out", "--gif -", "--cast 'out'"},
      {"--keys k.keys --cast link.gif --gif old.gif", "--cast 'link.gif'", "--gif 'old.gif'"},
      {"--keys k.keys --dump-dir dumps --gif dumps/0003.png", "--gif 'dumps/0003.png' is a file",
       "--dump-dir 'dumps'"},
      {"--keys dumps/final.txt --dump-dir ./dumps/", "--keys 'dumps/final.txt' is a file",
       "--dump-dir './dumps/'"},
      {"--keys k.keys --dump-dir d2 --wav d2/0001.txt", "--wav 'd2/0001.txt' is a file",
       "--dump-dir 'd2'"},
      {"--keys keys.png --screenshot keys.png", "--screenshot 'keys.png' is the input of",
       "--keys 'keys.png'"},
      {"--keys k.keys --screenshot s.png --sound-trace s.png.part",
       "--screenshot 's.png' (written through 's.png.part')", "--sound-trace 's.png.part'"},
      {"--keys k.keys --dump-dir k.keys", "--dump-dir 'k.keys' is the input of", "--keys"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args);
    fs::remove(dir_ / "out");
    const auto before = Snapshot(dir_);
    const DemoRun r = Demo(dir_, c.args);
    EXPECT_EQ(r.code, 2) << r.errors;
    EXPECT_NE(r.errors.find("an output must not be an input or another output"), std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find(c.first), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(c.second), std::string::npos) << r.errors;
    // The shell makes the file of a redirection before the program starts: it stays empty.
    EXPECT_EQ(FileText(dir_ / "out"), "");
    auto after = Snapshot(dir_);
    after.erase("out");
    EXPECT_EQ(after, before) << "a file was made or changed";
  }
}

// Outputs that only look alike, and devices, are not refused.
TEST_F(OutputCollisions, DistinctFilesAndDevicesAreWritten) {
  const DemoRun devices =
      Demo(dir_, "--keys k.keys --wav /dev/null --gif /dev/null --cast /dev/null");
  EXPECT_EQ(devices.code, 0) << devices.errors;
  const DemoRun files = Demo(dir_, "--keys k.keys --gif k.gif --cast k.cast --dump-dir dumps2");
  EXPECT_EQ(files.code, 0) << files.errors;
  EXPECT_TRUE(fs::exists(dir_ / "k.gif"));
  EXPECT_TRUE(fs::exists(dir_ / "k.cast"));
  // Standard output is a stream: a GIF sent to it is whole.
  const DemoRun piped = Demo(dir_, "--keys k.keys --gif - >piped.gif");
  EXPECT_EQ(piped.code, 0) << piped.errors;
  const std::string gif = FileText(dir_ / "piped.gif");
  ASSERT_GT(gif.size(), 13u);
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(gif.back(), ';');
}

// Standard output is refused for the outputs rewritten whole, and when it is a terminal.
TEST_F(OutputCollisions, StandardOutputIsOnlyForStreams) {
  for (const char* option : {"--screenshot", "--record-keys", "--dump-dir"}) {
    const DemoRun r = Demo(dir_, std::string("--keys k.keys ") + option + " -");
    EXPECT_EQ(r.code, 2) << option;
    EXPECT_NE(r.errors.find(std::string(option) + " cannot be standard output (-)"),
              std::string::npos)
        << r.errors;
  }
}

}  // namespace
}  // namespace qx::test
