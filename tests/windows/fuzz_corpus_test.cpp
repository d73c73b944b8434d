// The fuzzer's regression set, tests/windows/fuzz_corpus/: every input is shown through the
// fuzz harness, in the sanitizer build too, so an input that once read or wrote outside the
// image, the work buffer or video memory is tried on every run. A hand-made input's name says
// what the engine makes of it: short- (not even the two leading bytes), shown- (drawn, no
// error), bad-kind- (refused with 91), bad-image- (refused with 94); the fuzzer's own, found-,
// may be drawn or refused with either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "windows/image_fuzz_harness.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QX_SOURCE_DIR) / "tests/windows/fuzz_corpus")) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // one machine for all of them, in a fixed order
  return files;
}

TEST(FuzzCorpusTest, EveryInputIsShownOrRefusedAsItsNameSays) {
  const std::vector<fs::path> files = CorpusFiles();
  ASSERT_FALSE(files.empty());
  fuzz::Harness harness;
  harness.Start();
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const std::string text = FileText(file);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::optional<std::uint16_t> error = harness.Show(bytes);
    ASSERT_TRUE(harness.CanariesIntact());
    if (name.starts_with("short-")) {
      EXPECT_FALSE(error.has_value());
      continue;
    }
    ASSERT_TRUE(error.has_value());
    if (name.starts_with("shown-")) {
      EXPECT_EQ(*error, kErrNone);
    } else if (name.starts_with("bad-kind-")) {
      EXPECT_EQ(*error, kErrBadKind);
    } else if (name.starts_with("bad-image-")) {
      EXPECT_EQ(*error, kErrBadImage);
    } else {
      ASSERT_TRUE(name.starts_with("found-")) << "a name the regression set does not know";
      EXPECT_TRUE(*error == kErrNone || *error == kErrBadKind || *error == kErrBadImage) << *error;
    }
  }
}

}  // namespace
}  // namespace qx::test
