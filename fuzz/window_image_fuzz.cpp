// libFuzzer target: arbitrary bytes shown as a window image (see the harness for what is
// checked). Built and run by scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "windows/image_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qx::fuzz::Harness harness = [] {
    qx::fuzz::Harness h;
    h.Start();
    return h;
  }();
  harness.Run({data, size});
  return 0;
}
