// The regression set of the window-source fuzz target (scripts/fuzz.sh window_source): every
// input is read, written and read again through the public reader and writer, in the sanitizer
// build too.
#include <gtest/gtest.h>

#include "support/fuzz_corpus.h"
#include "windows/window_source_fuzz_harness.h"

namespace qx::test {
namespace {

TEST(WindowSourceFuzzCorpusTest, EveryInputReadsWritesAndReadsBackTheSame) {
  ReplayCorpus(
      {"WindowSource", "tests/windows/window_source_fuzz_corpus", fuzz::CheckWindowSource});
}

}  // namespace
}  // namespace qx::test
