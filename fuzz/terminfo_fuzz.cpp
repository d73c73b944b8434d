// libFuzzer target: arbitrary bytes as a compiled terminfo entry (see the harness for what is
// checked). Built and run by scripts/fuzz.sh terminfo.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frontends/terminal/terminfo_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto fault = qx::fuzz::CheckTerminfo({data, size})) {
    std::fprintf(stderr, "%s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
