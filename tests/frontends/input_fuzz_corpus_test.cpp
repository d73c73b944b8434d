// The regression sets of the fuzz targets for the front ends' outside input (scripts/fuzz.sh):
// the terminal's key decoder, the terminfo reader and the key-script parser. Every input is
// replayed through its target's check, in the sanitizer build too.
#include <gtest/gtest.h>

#include "frontends/key_script_fuzz_harness.h"
#include "frontends/terminal/key_decoder_fuzz_harness.h"
#include "frontends/terminal/terminfo_fuzz_harness.h"
#include "support/fuzz_corpus.h"

namespace qx::test {
namespace {

class InputFuzzCorpusTest : public ::testing::TestWithParam<FuzzCorpus> {};

TEST_P(InputFuzzCorpusTest, EveryInputPassesItsCheck) {
  ReplayCorpus(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, InputFuzzCorpusTest,
    ::testing::Values(FuzzCorpus{"KeyDecoder", "tests/frontends/terminal/key_decoder_fuzz_corpus",
                                 fuzz::CheckKeyDecoder},
                      FuzzCorpus{"Terminfo", "tests/frontends/terminal/terminfo_fuzz_corpus",
                                 fuzz::CheckTerminfo},
                      FuzzCorpus{"KeyScript", "tests/frontends/key_script_fuzz_corpus",
                                 fuzz::CheckKeyScript}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
