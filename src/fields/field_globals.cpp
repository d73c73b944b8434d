// Storage of the field editor's globals, given back their start-up values at every boot.
#include <quorvantix/fields/field_globals.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

constinit FieldState g_fields;

namespace {

const ResetOnBoot kReset{[] { g_fields = {}; }};

}  // namespace

}  // namespace qx
