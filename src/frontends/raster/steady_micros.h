// Microseconds on the steady clock since the clock was made: the time a raster front end paces
// its pictures and blinks by, apart from the machine's clock (which may be virtual).
#pragma once

#include <chrono>

#include <quorvantix/platform/clock.h>

namespace qx {

class SteadyMicros {
 public:
  Micros Now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace qx
