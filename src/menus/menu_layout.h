// The windowed menu's geometry: where its frame lies, how many rows of items it shows and how
// many places a page has, worked out afresh on every call.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <optional>

namespace QUORVANTIX_API qx {

struct MenuLayout {
  int x, y;    ///< upper-left frame corner
  int x2, y2;  ///< lower-right frame corner
  int columns;
  int col_width;     ///< characters of text per item; a column cell is col_width + 4 cells
  int visible_rows;  ///< rows of items inside the frame
  int page_items;    ///< places on a page: visible_rows * columns
};

/// Rows above 256 ask for a fixed height of rows - 256; otherwise the window shrinks to fit the
/// list. Empty when the menu cannot be shown on this screen: wider than the screen, reaching
/// below its bottom edge, or without columns or text.
std::optional<MenuLayout> LayOutMenu(int x, int y, int count, int columns, int col_width, int rows);

}  // namespace qx
