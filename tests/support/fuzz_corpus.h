// A fuzz target's regression set as the suite replays it: every file of its folder (hand-made
// seed- inputs and the fuzzer's found- ones), in a fixed order, through the target's check.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/file_text.h"

namespace qx::test {

using FuzzCheck = std::function<std::optional<std::string>(std::span<const std::uint8_t>)>;

struct FuzzCorpus {
  const char* name;
  const char* folder;  // from the source tree's top
  FuzzCheck check;
};

inline void PrintTo(const FuzzCorpus& c, std::ostream* os) {
  *os << c.name;
}

// Every input of the set passes its check; the set is not empty.
inline void ReplayCorpus(const FuzzCorpus& corpus) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(QX_SOURCE_DIR) / corpus.folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << corpus.folder;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    EXPECT_TRUE(name.starts_with("seed-") || name.starts_with("found-"))
        << name << ": a name the regression set does not know";
    const std::string text = FileText(file);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::optional<std::string> fault = corpus.check(bytes);
    EXPECT_FALSE(fault) << name << ": " << *fault;
  }
}

}  // namespace qx::test
