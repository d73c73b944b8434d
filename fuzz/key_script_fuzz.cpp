// libFuzzer target: arbitrary bytes as a key script (see the harness for what is checked). Built
// and run by scripts/fuzz.sh key_script.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frontends/key_script_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto fault = qx::fuzz::CheckKeyScript({data, size})) {
    std::fprintf(stderr, "%s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
