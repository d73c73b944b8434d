// The graphics renderer's globals in one record, which every machine boot gives back the values
// written here. The code uses GraphFadeState by its own name, declared after the record.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/platform/pc.h>

namespace QUORVANTIX_API qx {

struct GraphicsState {
  /// The fade generator's word of the graphics renderer, apart from the text-mode one.
  std::uint16_t GraphFadeState = 0;
  /// Where InitGraphWindows placed the character table in the program's memory on this machine;
  /// nil until then.
  FarPtr char_table{};
};

extern GraphicsState g_graphics;

inline std::uint16_t& GraphFadeState = g_graphics.GraphFadeState;

}  // namespace qx
