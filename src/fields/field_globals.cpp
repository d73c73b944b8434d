// Storage of the field editor's globals, given back their start-up values at every boot.
#include "fields/field_globals.h"

#include "platform/boot_hooks.h"

namespace qx {

constinit FieldState g_fields;

namespace {

const ResetOnBoot kReset{[] { g_fields = {}; }};

}  // namespace

}  // namespace qx
