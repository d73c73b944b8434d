// Storage of the windowed menu's globals, given back their start-up values at every boot.
#include <quorvantix/menus/menu_globals.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

constinit MenuState g_menus;

namespace {

const ResetOnBoot kReset{[] { g_menus = {}; }};

}  // namespace

}  // namespace qx
