/*
 * Gathers reset functions in a list created on first use, so static constructors can register
 * before RunBootResets.
 */
#include <quorvantix/platform/boot_hooks.h>

#include <vector>

namespace qx {

static std::vector<ResetFunction>& Resets() {
  static std::vector<ResetFunction> resets;
  return resets;
}

ResetOnBoot::ResetOnBoot(ResetFunction reset) {
  Resets().push_back(reset);
}

void RunBootResets() {
  for (ResetFunction r : Resets()) r();
}

}  // namespace qx
