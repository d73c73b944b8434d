// Storage of the graphics renderer's globals, given back their start-up values at every boot.
#include <quorvantix/graphics/graphics_globals.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

constinit GraphicsState g_graphics;

namespace {

const ResetOnBoot kReset{[] { g_graphics = {}; }};

}  // namespace

}  // namespace qx
