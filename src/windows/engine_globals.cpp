// Storage of the window engine's globals, given back their start-up values at every boot.
#include <quorvantix/windows/engine_globals.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

constinit WindowEngineState g_window_engine;

namespace {

const ResetOnBoot kReset{[] { g_window_engine = {}; }};

}  // namespace

}  // namespace qx
