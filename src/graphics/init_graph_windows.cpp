#include "graphics/graphic_char_table.h"
#include "graphics/graphics_globals.h"
#include "platform/pc.h"
#include "platform/runtime.h"

namespace qx {

// The old vector is not kept: the table lives in the program's own memory for the whole run.
void InitGraphWindows() {
  FarPtr& placed = g_graphics.char_table;
  if (placed.IsNil()) {
    placed = PlaceData(GraphicCharTable.data(), GraphicCharTable.size());
  }
  SetIntVec(0x1F, placed);
}

}  // namespace qx
