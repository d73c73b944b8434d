// LayOutMenu: the frame follows the list, clipped to the screen rows, with at least one row of
// items.
#include <quorvantix/menus/menu_layout.h>

#include <algorithm>

#include <quorvantix/screen/video_state.h>

namespace qx {

std::optional<MenuLayout> LayOutMenu(int x, int y, int count, int columns, int col_width,
                                     int rows) {
  if (columns < 1 || col_width < 1 || count < 0) return std::nullopt;
  MenuLayout m{};
  m.x = std::max(x, int{ScreenLeft});
  m.y = std::max(y, int{ScreenTop});
  m.columns = columns;
  m.col_width = col_width;
  m.x2 = (col_width + 4) * columns + m.x + 1;
  if (m.x2 > ScreenCols) return std::nullopt;

  const bool fixed = rows > 256;
  if (fixed) rows -= 256;
  if (rows + m.y > ScreenRows) rows = ScreenRows - m.y;
  const int needed = (count + columns - 1) / columns;
  m.y2 = (fixed || needed >= rows) ? m.y + rows + 1 : m.y + needed + 1;
  m.y2 = std::min(m.y2, int{ScreenRows});
  if (m.y + 1 >= m.y2) ++m.y2;  // at least one row of items
  // A window starting on the last two rows would put its bottom edge below the screen.
  if (m.y2 > ScreenRows) return std::nullopt;

  m.visible_rows = m.y2 - m.y - 1;
  m.page_items = m.visible_rows * columns;
  return m;
}

}  // namespace qx
