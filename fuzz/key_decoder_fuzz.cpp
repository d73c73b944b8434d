// libFuzzer target: arbitrary bytes as a terminal's input to the key decoder (see the harness for
// what is checked). Built and run by scripts/fuzz.sh key_decoder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frontends/terminal/key_decoder_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto fault = qx::fuzz::CheckKeyDecoder({data, size})) {
    std::fprintf(stderr, "%s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
