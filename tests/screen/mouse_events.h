// What ReadKbOrMouse handed over, as a test names it: "key 1E61", "press 0 at 10,5",
// "release 1 at 80,25", "drag 1 at 4,4" (a drag's number is the bits of the buttons held).
#pragma once

#include <cstdio>
#include <string>

#include <quorvantix/screen/mouse.h>

namespace qx::test {

inline std::string Describe(const KbOrMouse& in) {
  char b[48];
  if (!in.is_mouse) {
    std::snprintf(b, sizeof b, "key %02X%02X", in.scan, in.ch);
    return b;
  }
  static constexpr const char* kKinds[] = {"press", "release", "drag"};
  std::snprintf(b, sizeof b, "%s %u at %d,%d", kKinds[static_cast<int>(in.mouse.kind)],
                in.mouse.button, in.mouse.x, in.mouse.y);
  return b;
}

}  // namespace qx::test
