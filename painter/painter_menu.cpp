// The menu bar on the top row, with a menu under each heading: its items are the commands of
// that heading in the table of bindings, each with its key. Keys and the mouse both work:
// Left and Right choose a heading, Enter or Down opens its menu, Up and Down choose an item,
// Enter or a click on it runs it, Esc closes the menu and then the bar.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/menus/menu_engine.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/screen_globals.h>
#include <quorvantix/screen/video_state.h>

#include "painter.h"

namespace paint {

namespace {

constexpr int kCols = 80;
constexpr std::size_t kItemWidth = 22;
constexpr std::int16_t kItemFg = 0, kItemBg = 7, kBarFg = 15, kBarBg = 4;

// How a menu ended: an item chosen, closed back to the bar, or a move to another heading (by
// the arrows or a click on the bar); any other click closes everything.
struct MenuEnd {
  enum class How : std::uint8_t { kChosen, kBack, kHeading, kClose } how;
  Command command = Command::kNone;
  int heading = 0;  // from 0
};

struct Bar {
  std::vector<std::string_view> headings;
  std::vector<int> at;  // the column of each heading's "["

  int HeadingAt(int x, int y) const {
    for (std::size_t i = 0; i < at.size(); ++i) {
      const int width = static_cast<int>(headings[i].size()) + 2;
      if (y == 1 && x >= at[i] && x < at[i] + width) return static_cast<int>(i);
    }
    return -1;
  }
};

void WriteItem(int x, int y, const std::string& text, bool chosen) {
  qx::MoveCursorF(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  qx::FastWrite(" " + text + " ", chosen ? kBarFg : kItemFg, chosen ? kBarBg : kItemBg,
                qx::kCursorStays);
}

// The menu of heading `h` under its place on the bar; the screen under it is put back after.
MenuEnd DropDown(const Bar& bar, int h) {
  std::vector<const Binding*> items;
  for (const Binding& b : Bindings()) {
    if (b.heading == bar.headings[static_cast<std::size_t>(h)]) items.push_back(&b);
  }
  const int n = static_cast<int>(items.size());
  const int width = static_cast<int>(kItemWidth) + 4;
  const int x1 = std::min(bar.at[static_cast<std::size_t>(h)], kCols - width + 1), y1 = 2;
  std::uint8_t* video = qx::Mem().Host(qx::VideoBase);
  const std::size_t first = static_cast<std::size_t>(y1 - 1) * kCols * 2,
                    bytes = static_cast<std::size_t>(n + 2) * kCols * 2;
  const std::vector<std::uint8_t> under(video + first, video + first + bytes);
  qx::SetColorsN(kItemFg, kItemBg);
  qx::WindowFrame(1, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                  static_cast<std::int16_t>(x1 + width - 1), static_cast<std::int16_t>(y1 + n + 1),
                  bar.headings[static_cast<std::size_t>(h)]);
  qx::CursorOff();
  int cur = 0;
  MenuEnd end{MenuEnd::How::kBack};
  for (bool done = false; !done;) {
    for (int i = 0; i < n; ++i)
      WriteItem(x1 + 1, y1 + 1 + i, MenuItemText(*items[static_cast<std::size_t>(i)], kItemWidth),
                i == cur);
    const qx::KbOrMouse in = qx::ReadKbOrMouse();
    if (in.is_mouse) {
      if (in.mouse.kind != qx::MouseEvent::Kind::kPress) continue;
      const int item = in.mouse.y - y1 - 1;
      const bool on_item = in.mouse.x > x1 && in.mouse.x < x1 + width - 1 && item >= 0 && item < n;
      const int heading = bar.HeadingAt(in.mouse.x, in.mouse.y);
      if (on_item) {
        end = {MenuEnd::How::kChosen, items[static_cast<std::size_t>(item)]->command};
      } else if (heading >= 0) {
        end = {MenuEnd::How::kHeading, Command::kNone, heading};
      } else {
        end = {MenuEnd::How::kClose};
      }
      done = true;
    } else if (in.scan == qx::kScanUp || in.scan == qx::kScanDown) {
      cur = (cur + (in.scan == qx::kScanUp ? n - 1 : 1)) % n;
    } else if (in.scan == qx::kScanLeft || in.scan == qx::kScanRight) {
      const int count = static_cast<int>(bar.headings.size());
      end = {MenuEnd::How::kHeading, Command::kNone,
             (h + (in.scan == qx::kScanLeft ? count - 1 : 1)) % count};
      done = true;
    } else if (in.scan == qx::kScanEnter) {
      end = {MenuEnd::How::kChosen, items[static_cast<std::size_t>(cur)]->command};
      done = true;
    } else if (in.scan == qx::kScanEsc) {
      done = true;
    }
  }
  std::memcpy(video + first, under.data(), under.size());
  qx::CursorOn();
  return end;
}

}  // namespace

Command Painter::MenuBar() {
  Bar bar{Headings(), {}};
  std::string line = " ";
  for (const std::string_view h : bar.headings) {
    bar.at.push_back(static_cast<int>(line.size()) + 1);
    line += "[" + std::string(h) + "]  ";
  }
  line.resize(kCols, ' ');
  std::int16_t item = 1;
  std::uint16_t position = 0;
  qx::MenuBarSave save;
  qx::MoveCursorF(1, 1);
  qx::FastWrite(line, 0, 7, qx::kCursorStays);
  qx::RMenuMaker(1, 1, 80, 1, 'I', 15, 4, '[', ']', 0, item, position, save);
  auto go_to = [&](int target) {
    while (item != target + 1) {
      qx::RMenuMaker(1, 1, 80, 1, item < target + 1 ? 'R' : 'L', 15, 4, '[', ']', 0, item, position,
                     save);
    }
  };
  Command chosen = Command::kNone;
  for (bool open = false, done = false; !done;) {
    if (open) {
      const MenuEnd end = DropDown(bar, item - 1);
      open = end.how == MenuEnd::How::kHeading;
      if (open) go_to(end.heading);
      chosen = end.command;
      done = end.how == MenuEnd::How::kChosen || end.how == MenuEnd::How::kClose;
      continue;
    }
    const qx::KbOrMouse in = qx::ReadKbOrMouse();
    if (in.is_mouse) {
      if (in.mouse.kind != qx::MouseEvent::Kind::kPress) continue;
      // A press on a heading opens it; anywhere else it closes the bar.
      const int target = bar.HeadingAt(in.mouse.x, in.mouse.y);
      done = target < 0;
      if (!done) go_to(target);
      open = !done;
      continue;
    }
    const std::uint8_t sc = in.scan;
    open = sc == qx::kScanEnter || sc == qx::kScanDown;
    done = sc == qx::kScanEsc || sc == qx::kScanF10;
    if (sc == qx::kScanLeft || sc == qx::kScanRight)
      qx::RMenuMaker(1, 1, 80, 1, sc == qx::kScanLeft ? 'L' : 'R', 15, 4, '[', ']', 0, item,
                     position, save);
  }
  qx::RMenuMaker(1, 1, 80, 1, 'E', 15, 4, '[', ']', 0, item, position, save);
  return chosen;
}

}  // namespace paint
