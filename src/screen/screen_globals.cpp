// Storage of the screen layer's globals, given back their start-up values at every boot.
#include <quorvantix/screen/screen_globals.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

constinit ScreenState g_screen;

namespace {

const ResetOnBoot kReset{[] { g_screen = {}; }};

}  // namespace

}  // namespace qx
