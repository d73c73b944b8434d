// libFuzzer target: arbitrary bytes as a window source, read, written and read again (see the
// harness for what is checked). Built and run by scripts/fuzz.sh window_source.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "windows/window_source_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto fault = qx::fuzz::CheckWindowSource({data, size})) {
    std::fprintf(stderr, "%s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
