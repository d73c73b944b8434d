#include "graphics/graphic_char_table.h"
#include "platform/boot_hooks.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace qx {

namespace {
// Where the table lies in the program's memory, once placed there on this machine.
FarPtr placed{};
const ResetOnBoot kReset{[] { placed = {}; }};
}  // namespace

// The old vector is not kept: the table lives in the program's own memory for the whole run.
void InitGraphWindows() {
  if (placed.IsNil()) {
    placed = Machine::Current().PlaceData(GraphicCharTable.data(), GraphicCharTable.size());
  }
  SetIntVec(0x1F, placed);
}

}  // namespace qx
