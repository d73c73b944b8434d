// Whole runs of the demo program on heaps around the size of its work buffer: with room for the
// buffer or not, for the title's box or not, the run ends by itself with exit code 0 on the
// closing notice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

TEST(SmallHeapRunTest, EveryHeapFrom8000To8200BytesEndsOnTheClosingNotice) {
  const fs::path dir = fs::temp_directory_path() / ("qx-small-heap-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A key for every wait of the run (End, Enter and Esc in turn also leave the forms and the
  // sound menu); on these heaps the colour-map editor ends the run with its error report.
  const fs::path keys = dir / "keys";
  {
    std::ofstream out(keys);
    for (int i = 0; i < 20; ++i) out << "End Enter Esc\n";
  }
  // The closing screen of an ordinary run.
  const std::string notice = FileText(fs::path(QX_SOURCE_DIR) / "tests/demo/golden/final.txt");
  ASSERT_FALSE(notice.empty());
  for (int heap = 8000; heap <= 8200; heap += 20) {
    const fs::path dumps = dir / std::to_string(heap);
    const std::string cmd = std::string(QX_DEMO_BINARY) + " --frontend headless --heap " +
                            std::to_string(heap) + " --keys " + keys.string() + " --dump-dir " +
                            dumps.string() + " > /dev/null 2> " + (dir / "stderr").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "heap " << heap << ": ended by signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "heap " << heap << ": " << FileText(dir / "stderr");
    EXPECT_EQ(FileText(dumps / "final.txt"), notice) << "heap " << heap;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
