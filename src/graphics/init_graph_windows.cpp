#include <quorvantix/graphics/graphic_char_table.h>
#include <quorvantix/graphics/graphics_globals.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/platform/runtime.h>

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
