// Files that are not window sources, given to the painter and to `quorvantix-windows --check`:
// a folder, a FIFO (which must not block), a link to /dev/zero, a 50 MB line, escape sequences,
// a NUL and 10,000 faults. Each is refused with exit code 1 and its reason; standard error holds at
// most 20 faults and a count of the rest, no control byte but the line ends, and the program
// stays small.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_text.h"
#include "tool_paths.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int exit_code = -1;  // -1 when it did not end by itself
  std::string err;
  long peak_kib = 0;  // the program's largest resident set, 0 when it was not measured
};

// GNU time measures the program's peak: a child of this process would count this process's
// memory, which it starts as a copy of, in its own peak.
const char* const kTime = "/usr/bin/time";

// Runs `args` (under time, when there is one) with standard error to a file and standard input
// from /dev/null; a child that has not ended after a minute (a FIFO read that blocks) is killed
// and reported as not ending.
Ran RunChild(std::vector<std::string> args, const fs::path& dir) {
  const fs::path err = dir / "stderr";
  const fs::path peak = dir / "peak";
  fs::remove(peak);
  if (access(kTime, X_OK) == 0) args.insert(args.begin(), {kTime, "-f", "%M", "-o", peak});
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Ran r;
  int status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.err = FileText(err);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  r.err = FileText(err);
  const std::string kib = FileText(peak);
  // time says when the program ended with a code other than 0 before the figure.
  const std::size_t digits = kib.find_last_of("0123456789");
  if (digits != std::string::npos) {
    const std::size_t from = kib.find_last_not_of("0123456789", digits);
    r.peak_kib = std::stol(kib.substr(from == std::string::npos ? 0 : from + 1));
  }
  return r;
}

// The first control character of `text` (C0 but the line end, DEL, C1 in UTF-8), or -1.
int FirstControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if ((b < 0x20 && b != '\n') || b == 0x7F || c1) return static_cast<int>(i);
  }
  return -1;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class WindowFileRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qx-refusal-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "keys") << "Esc\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WindowFileRefusalTest, ThePainterAndTheToolRefuseWhatIsNotAWindowSource) {
  fs::create_directory(dir_ / "folder.win");
  ASSERT_EQ(mkfifo((dir_ / "fifo.win").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.win");
  {
    std::ofstream line(dir_ / "line.win");  // one line of 50 MB
    const std::string mib(1 << 20, 'a');
    for (int i = 0; i < 47; ++i) line << mib;
    line << std::string(50'000'000 - (47 << 20), 'a') << '\n';
  }
  std::ofstream(dir_ / "escape.win") << "collection demo\n\x1b[2J\x1b]0;PWNED\x07\nname \x1b[31m\n";
  {
    // A NUL in the character layer, which C strings would end the message at.
    std::string nul = FileText(fs::path(QX_SOURCE_DIR) / "tests/windows/fixtures/good.win");
    nul.replace(nul.find("|└░┘|"), std::string("|└░┘|").size(), std::string("|└") + '\0' + "┘|");
    std::ofstream(dir_ / "nul.win", std::ios::binary) << nul;
  }
  {
    std::ofstream many(dir_ / "many.win");
    for (int i = 0; i < 10000; ++i) many << "junk\x1b\n";
  }
  struct Case {
    const char* file;
    const char* first_line;  // of standard error, after the file's name
    int lines;               // of standard error
  };
  const Case cases[] = {
      {"folder.win", ": error: is a folder, not a file", 1},
      {"fifo.win", ": error: not a regular file (a FIFO)", 1},
      {"zero.win", ": error: not a regular file (a character device)", 1},
      {"line.win", ": error: the file is too large: 47 MiB (50000001 bytes), more than 4 MiB", 1},
      {"escape.win", ":2:1: error: unknown line '\\x1b[2J\\x1b]0;PWNED\\x07'", 8},
      {"nul.win", ":10:3: error: U+0000 '\\x00' has no code page 437 character", 1},
      // 10,000 unknown lines and the eight that are missing: 20 shown, then the count.
      {"many.win", ":1:1: error: unknown line 'junk\\x1b'", 21},
  };
  for (const bool painter : {true, false}) {
    for (const Case& c : cases) {
      const std::string file = (dir_ / c.file).string();
      const std::vector<std::string> args =
          painter ? std::vector<std::string>{QX_PAINT_BINARY,
                                             "--frontend",
                                             "headless",
                                             "--keys",
                                             (dir_ / "keys").string(),
                                             file}
                  : std::vector<std::string>{QX_WINDOWS_TOOL_BINARY, "--check", file};
      const Ran r = RunChild(args, dir_);
      const std::string what = std::string(painter ? "painter " : "tool ") + c.file;
      EXPECT_EQ(r.exit_code, 1) << what << "\n" << r.err;
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), file + c.first_line) << what;
      EXPECT_EQ(Lines(r.err), c.lines) << what << "\n" << r.err;
      EXPECT_EQ(FirstControl(r.err), -1) << what << "\n" << r.err;
      if (std::string(c.file) == "many.win") {
        const std::string tool = painter ? "quorvantix-paint" : "quorvantix-windows";
        EXPECT_NE(r.err.find("\n" + tool + ": 9988 more faults not shown\n"), std::string::npos)
            << r.err;
      }
#ifndef __SANITIZE_ADDRESS__
      // A few MB of its own; the sanitizers' shadow memory would be counted too.
      if (r.peak_kib > 0) {
        EXPECT_LT(r.peak_kib, 64 * 1024) << what;
      }
#endif
      std::cout << what << ": peak " << r.peak_kib << " KiB\n";
    }
  }
}

// Window files are named as users name files: any case of the suffix or none, blanks, UTF-8,
// and after "--" a name that begins with '-'. Each is opened by the painter and saved unchanged
// (a source with comments in every place and CR LF line ends comes back byte for byte), and
// checked by the tool.
TEST_F(WindowFileRefusalTest, WindowFilesHaveAnyName) {
  const std::string text =
      "# a comment before\r\ncollection demo\r\n# between\r\nnumber 7\r\nname TEST.WIN\r\n"
      "class W\r\nrect 5 4 7 5\r\n\r\nchars\r\n|┌─┐|\r\n|└░┘|\r\n# after chars\r\ncolours\r\n"
      "|AAA|\r\n|A~A|\r\nlegend\r\nA 1F\r\n~ 65\r\n# at the end\r\n";
  std::ofstream(dir_ / "save") << "F2 AltX\n";
  for (const std::string name : {"Grüße.WIN", "my window.win", "about", "-x.win", "UPPER.Win"}) {
    const std::string file = (dir_ / name).string();
    std::ofstream(file, std::ios::binary) << text;
    // Saved, the file is newer than this.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    fs::last_write_time(file, long_ago);
    std::vector<std::string> paint{QX_PAINT_BINARY, "--frontend", "headless", "--keys",
                                   (dir_ / "save").string()};
    std::vector<std::string> check{QX_WINDOWS_TOOL_BINARY, "--check"};
    // A name that begins with '-' is told from an option by "--" before it.
    const std::string given = name[0] == '-' ? name : file;
    for (auto* args : {&paint, &check}) {
      if (name[0] == '-') args->push_back("--");
      args->push_back(given);
    }
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    const Ran painted = RunChild(paint, dir_);
    const Ran checked = RunChild(check, dir_);
    fs::current_path(cwd);
    EXPECT_EQ(painted.exit_code, 0) << name << "\n" << painted.err;
    EXPECT_EQ(FileText(file), text) << name;
    EXPECT_GT(fs::last_write_time(file), long_ago) << name << ": not saved";
    EXPECT_EQ(checked.exit_code, 0) << name << "\n" << checked.err;
    EXPECT_EQ(checked.err, "") << name;
  }
  // Without "--" a name that begins with '-' is an option, and the usage says what to do.
  const Ran refused = RunChild({QX_WINDOWS_TOOL_BINARY, "--check", "-x.win"}, dir_);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("unknown option '-x.win' (a source named so comes after --)"),
            std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace qx::test
