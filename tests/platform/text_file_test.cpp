// Whole files a user names: read only when regular and no larger than the bound, each refusal
// with its reason; written whole or not at all, keeping the old file's mode.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <quorvantix/platform/text_file.h>
#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Exercises reading and writing of whole files on the real file system. The fixture gives each
// test a fresh folder named after the process id, removed before and after, so runs in separate
// processes do not meet and nothing is left to disturb a count of files.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qx-text-file-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(TextFileTest, OnlyARegularFileWithinTheBoundIsRead) {
  std::ofstream(Path("ten")) << "0123456789";
  std::ofstream(Path("eleven")) << "0123456789A";
  fs::create_directory(Path("folder"));
  // Opening a FIFO for reading can block until a writer comes, and /dev/zero never ends, so both
  // must be refused by their type. The link is followed: the reason names the device behind it.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", Path("zero"));
  struct Case {
    std::string path;
    std::string text, reason;
  };
  const Case cases[] = {
      {Path("ten"), "0123456789", ""},
      {Path("eleven"), "", "the file is too large: 11 bytes, more than 10 bytes"},
      {Path("folder"), "", "is a folder, not a file"},
      {Path("fifo"), "", "not a regular file (a FIFO)"},
      {Path("zero"), "", "not a regular file (a character device)"},
      {Path("none"), "", "cannot read the file: No such file or directory"},
      {Path("ten") + "/x", "", "cannot read the file: Not a directory"},
  };
  for (const Case& c : cases) {
    const TextFileRead r = ReadTextFile(c.path, 10);
    EXPECT_EQ(r.text, c.text) << c.path;
    EXPECT_EQ(r.reason, c.reason) << c.path;
  }
  EXPECT_EQ(DescribeSize(4u << 20), "4 MiB");
  EXPECT_EQ(DescribeSize(1), "1 byte");
}

TEST_F(TextFileTest, AFileIsWrittenWholeKeepingItsModeOrNotAtAll) {
  const std::string file = Path("a.txt");
  std::ofstream(file) << "old";
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  EXPECT_EQ(WriteTextFile(file, "new text"), "");
  EXPECT_EQ(FileText(file), "new text");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  EXPECT_EQ(WriteTextFile(Path("none/b.txt"), "x"), "No such file or directory");
  // A file that may not grow past 512 bytes: the old one stays, no new one is left.
  const pid_t pid = fork();
  if (pid == 0) {
    // The limit is set in a child process so that the test run itself keeps none. SIGXFSZ would
    // kill the child by default; ignored, it lets the write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{512, 512};
    setrlimit(RLIMIT_FSIZE, &small);
    // The result goes back as the exit code, and _exit keeps the child from running the fixture's
    // clean-up or the test framework's end.
    _exit(WriteTextFile(file, std::string(4096, 'x')) == "File too large" ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(FileText(file), "new text");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  // Counts what is in the folder: a leftover temporary file would make it 2.
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace qx::test
