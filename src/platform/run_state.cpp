#include <quorvantix/platform/run_state.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

namespace {

// Constant-initialised, so that a part may be named by any file's start-up code.
constinit std::array<ResetFunction, kRunStateParts> g_part_resets{};

}  // namespace

RunStatePartReset::RunStatePartReset(RunStatePart part, ResetFunction reset) {
  ResetFunction& slot = g_part_resets.at(static_cast<std::size_t>(part));
  if (slot != nullptr && slot != reset) {
    std::fputs("quorvantix: two resets for one part of the run state\n", stderr);
    std::abort();
  }
  slot = reset;
}

void ResetRunState(Machine& machine) {
  ResetRuntimeState();
  ResetConsoleState(machine);
  ResetGraphState();
  ResetWriteFailures();
  for (const ResetFunction reset : g_part_resets) {
    if (reset != nullptr) reset();
  }
}

}  // namespace qx
