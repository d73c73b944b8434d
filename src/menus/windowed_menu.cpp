// WindowedMenu: draws the records between invisible "[" and "]" markers and lets the bar engine
// paint the bar over them. The menu keeps the bar's place itself (from the layout, not from
// markers found on the screen), so a "[" in the title or a text never shifts the item numbers
// and the number returned is always that of the record under the bar; a "]" in a text only
// ends the bar early.
#include <quorvantix/menus/windowed_menu.h>

#include <algorithm>
#include <optional>
#include <string>

#include <quorvantix/menus/menu_engine.h>
#include <quorvantix/menus/menu_layout.h>
#include <quorvantix/menus/menu_sort.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/strings.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>

namespace qx {

namespace {

constexpr std::uint8_t kMarkedChar = 16;  // a right-pointing triangle
constexpr std::size_t kMaxItemSize = 255;
constexpr std::size_t kMaxTitle = 80;

// The record index of the page that the last call left on the screen.
std::optional<int>& ShownTop = g_menus.shown_top;

struct Colours {
  std::int16_t fg, bg;
};

Colours MonoMapped(Colours c) {
  const std::uint8_t a = MonoMapTable[MakeAttr(c.fg, c.bg)];
  return {static_cast<std::int16_t>(a & 0x0F), static_cast<std::int16_t>(a >> 4)};
}

class Menu {
 public:
  Menu(const MenuLayout& layout, std::span<std::uint8_t> items, std::size_t item_size, int count,
       Colours item, Colours bar)
      : m_(layout), items_(items), item_size_(item_size), count_(count), item_(item), bar_(bar) {
    hidden_ = {item.bg, item.bg};
    if (ScreenKind == 'M') hidden_ = MonoMapped(hidden_);
  }

  int top = 0;  // record index of the first place of the page
  int cur = 1;  // the bar's place on the page, from 1 (0 only when there is no record)

  // Records on the page.
  int Shown() const { return std::clamp(count_ - top, 0, m_.page_items); }

  std::uint8_t* Record(int index) const { return items_.data() + index * item_size_; }
  std::uint8_t* RecordUnderBar() const { return cur >= 1 ? Record(top + cur - 1) : nullptr; }

  bool MarkingOn() const { return MenuMarkOffset != 0 && MenuMarkOffset < item_size_; }
  bool Marked(int index) const { return MarkingOn() && Record(index)[MenuMarkOffset] == 1; }
  void ToggleMark() {
    std::uint8_t* r = RecordUnderBar();
    if (!MarkingOn() || r == nullptr) return;
    r[MenuMarkOffset] = r[MenuMarkOffset] == 1 ? 0 : 1;
  }

  // One row of places on screen row `row`, starting with record `first`.
  void DrawRow(int row, int first) const {
    MoveCursor(static_cast<std::int16_t>(m_.x + 1), static_cast<std::int16_t>(row));
    const auto width = static_cast<std::uint8_t>(m_.col_width);
    for (int c = 0; c < m_.columns; ++c) {
      const int index = first + c;
      if (index >= count_) {
        FastWrite(RepeatChar(static_cast<std::uint8_t>(width + 4), ' '), item_.fg, item_.bg,
                  kCursorAfterText);
        continue;
      }
      if (Marked(index)) {
        FastWrite(std::string(1, static_cast<char>(kMarkedChar)), item_.fg, item_.bg,
                  kCursorAfterText);
      } else {
        FastWrite(" ", hidden_.fg, hidden_.bg, kCursorAfterText);
      }
      FastWrite("[", hidden_.fg, hidden_.bg, kCursorAfterText);
      const std::string text(reinterpret_cast<const char*>(Record(index)), item_size_);
      FastWrite(LeftJustify(width, text), item_.fg, item_.bg, kCursorAfterText);
      FastWrite("] ", hidden_.fg, hidden_.bg, kCursorAfterText);
    }
  }

  void DrawPage() {
    for (int r = 0; r < m_.visible_rows; ++r) DrawRow(m_.y + 1 + r, top + r * m_.columns);
    ShowBar();
  }

  // The bar on place `cur`, or on the last record of the page when it has fewer.
  void ShowBar() {
    cur = std::min(cur, Shown());
    if (cur < 1) {
      cur = Shown() > 0 ? 1 : 0;
      if (cur == 0) return;
    }
    engine_item_ = static_cast<std::int16_t>(cur);
    position_ = PlaceOffset(cur);
    BarCommand('T');
  }
  void HideBar() {
    if (cur >= 1) BarCommand('E');
  }

  void MoveBar(int to) {
    HideBar();
    cur = to;
    ShowBar();
  }

  // The list moves up one row: a new row of records appears at the bottom.
  void ScrollForward() {
    HideBar();
    for (int r = m_.y + 2; r <= m_.y2 - 1; ++r) MoveRow(r, r - 1);
    DrawRow(m_.y2 - 1, top + m_.page_items - m_.columns);
    ShowBar();
  }
  void ScrollBack() {
    HideBar();
    for (int r = m_.y2 - 2; r >= m_.y + 1; --r) MoveRow(r, r + 1);
    DrawRow(m_.y + 1, top);
    ShowBar();
  }

 private:
  // The page offset of the "[" of place `place`, as the bar engine addresses cells.
  std::uint16_t PlaceOffset(int place) const {
    const int row = m_.y + 1 + (place - 1) / m_.columns;
    const int col = m_.x + 1 + (place - 1) % m_.columns * (m_.col_width + 4) + 1;
    return CellOffset(col, row);
  }

  void BarCommand(char cmd) {
    RMenuMaker(static_cast<std::uint16_t>(m_.x + 1), static_cast<std::uint16_t>(m_.y + 1),
               static_cast<std::uint16_t>(m_.x2 - 1), static_cast<std::uint16_t>(m_.y2 - 1), cmd,
               bar_.fg, bar_.bg, '[', ']', 0, engine_item_, position_, save_);
  }

  // The interior of screen row `from` copied onto row `to`.
  void MoveRow(int from, int to) const {
    std::uint8_t* base = Mem().Host(VideoBase);
    const int col = m_.x + 1;
    const auto inner = static_cast<std::uint16_t>((m_.x2 - m_.x - 1) * 2);
    FMoveScreen(base + CellOffset(col, from), base + CellOffset(col, to), inner);
  }

  const MenuLayout& m_;
  std::span<std::uint8_t> items_;
  std::size_t item_size_;
  int count_;
  Colours item_, bar_, hidden_{};
  std::int16_t engine_item_ = 0;
  std::uint16_t position_ = 0;
  MenuBarSave save_;
};

// The console window as it was, given back with Window.
struct ConsoleWindow {
  std::uint16_t min = WindMin, max = WindMax;
  void Restore() const {
    Window((min & 0xFF) + 1, (min >> 8) + 1, (max & 0xFF) + 1, (max >> 8) + 1);
  }
};

}  // namespace

void WindowedMenu(std::uint8_t frame_type, std::int16_t x, std::int16_t y, std::int16_t item_fg,
                  std::int16_t item_bg, std::int16_t bar_fg, std::int16_t bar_bg,
                  std::int16_t frame_fg, std::int16_t frame_bg, std::span<std::uint8_t> items,
                  std::uint16_t item_size, std::uint16_t count, std::int16_t columns,
                  std::int16_t col_width, std::int16_t rows, std::string_view title,
                  std::int16_t& choice) {
  title = title.substr(0, std::min(title.size(), kMaxTitle));
  Colours item{item_fg, item_bg}, bar{bar_fg, bar_bg}, frame{frame_fg, frame_bg};
  if (ScreenKind == 'M') {
    item = MonoMapped(item);
    bar = MonoMapped(bar);
    frame = MonoMapped(frame);
  }

  std::int16_t cursor_x = 0, cursor_y = 0;
  FindCursorF(cursor_x, cursor_y);
  const ConsoleWindow console;
  Window(1, 1, ScreenCols, ScreenRows);

  // Never more records than the caller's array holds.
  const bool size_ok = item_size >= 1 && item_size <= kMaxItemSize;
  const int records =
      size_ok ? static_cast<int>(std::min<std::size_t>(count, items.size() / item_size)) : 0;
  const auto layout = size_ok ? LayOutMenu(x, y, records, columns, col_width, rows) : std::nullopt;
  if (!layout) {
    WindowError = kErrMenuTooLarge;
    console.Restore();
    MoveCursorF(cursor_x, cursor_y);
    MenuRedraw = true;
    return;
  }
  const MenuLayout& m = *layout;
  const std::span<std::uint8_t> array = items.first(static_cast<std::size_t>(records) * item_size);

  const std::int16_t saved_fg = TextFg, saved_bg = TextBg;
  const std::uint8_t saved_attr = TextAttr;
  SetColorsN(frame.fg, frame.bg);
  if (MenuRedraw) {
    if (MenuSort) SortMenuRecords(array, item_size, static_cast<std::size_t>(m.col_width) + 1);
    WindowFrame(frame_type, static_cast<std::int16_t>(m.x), static_cast<std::int16_t>(m.y),
                static_cast<std::int16_t>(m.x2), static_cast<std::int16_t>(m.y2), title);
  }
  TextFg = saved_fg;
  TextBg = saved_bg;
  TextAttr = saved_attr;

  std::int16_t shape_start = 0, shape_end = 0;
  GetCursor(shape_start, shape_end);
  CursorOff();

  Menu menu(m, array, item_size, records, item, bar);
  const int wanted = (choice >= 1 && choice <= records) ? choice : 1;
  menu.cur = wanted;
  while (menu.cur > m.page_items) {
    menu.top += m.columns;
    menu.cur -= m.columns;
  }
  if (MenuRedraw) {
    menu.DrawPage();
  } else if (ShownTop && *ShownTop < records) {
    // The window of the last call is still on the screen. A choice on the page it shows gets
    // the bar there; a choice elsewhere gets its own page drawn, so that the bar always stands
    // on the record that Enter returns.
    if (wanted > *ShownTop && wanted <= *ShownTop + m.page_items) {
      menu.top = *ShownTop;
      menu.cur = wanted - menu.top;
    }
    if (menu.top == *ShownTop) {
      menu.ShowBar();
    } else {
      menu.DrawPage();
    }
  } else {
    menu.ShowBar();
  }

  for (;;) {
    MenuKeyScan = 0;
    MenuKeyChar = 0;
    MenuCurrentRecord = menu.RecordUnderBar();
    if (MenuKeyHook) MenuKeyHook();
    std::uint8_t scan = 0, ch = 0;
    ReadKb(scan, ch);
    MenuKeyScan = scan;
    MenuKeyChar = ch;
    if (MenuKeyHook) MenuKeyHook();
    scan = MenuKeyScan;

    const int places = m.page_items;
    const bool more_below = menu.top + places < records;
    switch (scan) {
      case kScanUp:
        if (menu.cur > m.columns) {
          menu.MoveBar(menu.cur - m.columns);
        } else if (menu.top > 0) {
          menu.top -= m.columns;
          menu.ScrollBack();
        }
        continue;
      case kScanDown:
        if (menu.cur <= places - m.columns) {
          // Onto the record below, if there is one; a blank place keeps the bar.
          if (menu.cur >= 1 && menu.cur + m.columns <= menu.Shown())
            menu.MoveBar(menu.cur + m.columns);
        } else if (more_below) {
          menu.top += m.columns;
          menu.ScrollForward();
        }
        continue;
      case kScanLeft:
        if (menu.cur != 1) {
          if (menu.cur > 1) menu.MoveBar(menu.cur - 1);
        } else if (menu.top > 0) {
          menu.top -= m.columns;
          menu.ScrollBack();
        }
        continue;
      case kScanRight:
        if (menu.cur != places) {
          if (menu.cur >= 1 && menu.cur < menu.Shown()) menu.MoveBar(menu.cur + 1);
        } else if (more_below) {
          menu.top += m.columns;
          menu.ScrollForward();
        }
        continue;
      case kScanHome:
        menu.top = 0;
        menu.cur = 1;
        menu.DrawPage();
        continue;
      case kScanEnd:
        menu.top = 0;
        while (menu.top + places < records) menu.top += places;
        menu.cur = places;
        menu.DrawPage();
        continue;
      case kScanPgUp:
        menu.top = places < menu.top ? menu.top - places : 0;
        menu.DrawPage();
        continue;
      case kScanPgDn:
        if (more_below) {
          menu.top += places;
          menu.DrawPage();
        }
        continue;
      case kScanSpace:
        if (MenuMarkOffset != 0) {
          menu.ToggleMark();
          menu.DrawPage();
        }
        continue;
      case kScanEnter:
        choice = static_cast<std::int16_t>(menu.top + menu.cur);
        break;
      case kScanEsc:
        choice = 0;
        break;
      default:
        continue;
    }
    break;
  }

  SetCursor(shape_start, shape_end);
  WindowError = kErrNone;
  console.Restore();
  MoveCursorF(cursor_x, cursor_y);
  menu.HideBar();
  ShownTop = menu.top;
  MenuRedraw = true;
}

}  // namespace qx
