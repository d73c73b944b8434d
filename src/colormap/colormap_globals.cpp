// Storage of the colour-map editor's globals, given back their start-up values at every boot.
#include <quorvantix/colormap/colormap_globals.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

constinit ColorMapState g_colormap;

namespace {

const ResetOnBoot kReset{[] { g_colormap = {}; }};

}  // namespace

}  // namespace qx
