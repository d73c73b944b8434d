// The windowed menu's globals in one record, which every machine boot gives back the values
// written here. MenuKeyHook and MenuCurrentRecord, which InitWindowEngine clears, are kept with
// the window engine's globals (windows/engine_globals.h). The code uses each global by its own
// name, declared after the record.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <optional>

namespace QUORVANTIX_API qx {

struct MenuState {
  bool MenuRedraw = true;            ///< draw frame and items; false: only put the bar back
  bool MenuSort = false;             ///< sort the records before drawing them
  std::uint16_t MenuMarkOffset = 0;  ///< offset of each record's mark byte; 0: no marking
  /// The key as the hook sees it: cleared before, set after every key read; the hook may
  /// replace it.
  std::uint8_t MenuKeyScan = 0;
  std::uint8_t MenuKeyChar = 0;
  /// The record index of the page that the last call left on the screen, for a call with
  /// MenuRedraw false (windowed_menu.cpp).
  std::optional<int> shown_top;
};

extern MenuState g_menus;

inline bool& MenuRedraw = g_menus.MenuRedraw;
inline bool& MenuSort = g_menus.MenuSort;
inline std::uint16_t& MenuMarkOffset = g_menus.MenuMarkOffset;
inline std::uint8_t& MenuKeyScan = g_menus.MenuKeyScan;
inline std::uint8_t& MenuKeyChar = g_menus.MenuKeyChar;

}  // namespace qx
