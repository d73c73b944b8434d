// The guide, docs/toolkit.md, shows the files of docs/examples/ whole: each code block there is
// marked with the file it copies and equals it, and every file is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(QX_SOURCE_DIR) / "docs";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GuideCodeTest, EveryCodeBlockIsAnExampleFileWhole) {
  std::istringstream guide(ReadFile(kDocs / "toolkit.md"));
  std::set<std::string> shown;
  std::string marker;  // the file named by the comment line before a block
  int line_no = 0;
  for (std::string line; std::getline(guide, line);) {
    ++line_no;
    if (line.rfind("<!-- docs/examples/", 0) == 0 && line.size() > 9) {
      marker = line.substr(5, line.size() - 9);  // between "<!-- " and " -->"
      continue;
    }
    if (line.rfind("```cpp", 0) == 0) {
      const int start = line_no;
      std::string block;
      for (std::getline(guide, line), ++line_no; guide && line != "```";
           std::getline(guide, line), ++line_no) {
        block += line + "\n";
      }
      ASSERT_FALSE(marker.empty()) << "toolkit.md:" << start << ": a code block names no file";
      EXPECT_EQ(block, ReadFile(fs::path(QX_SOURCE_DIR) / marker))
          << "toolkit.md:" << start << " differs from " << marker;
      shown.insert(fs::path(marker).filename().string());
    }
    if (!line.empty()) marker.clear();
  }
  for (const auto& f : fs::directory_iterator(kDocs / "examples")) {
    const std::string ext = f.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    EXPECT_TRUE(shown.contains(f.path().filename().string()))
        << f.path().filename() << " is not in the guide";
  }
}

}  // namespace
}  // namespace qx::test
