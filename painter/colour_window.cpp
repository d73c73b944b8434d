// The colour window is the colour-map editor's own colour menu and colour cursors (its stored
// windows), with the painter's keys written over the editor's in the menu's last rows; the
// block of foreground r on background c lies where the editor has it, at (3 + 3c, 2 + r) from
// the menu's corner.
#include "colour_window.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include <quorvantix/colormap/colour_changes.h>
#include <quorvantix/colormap/editor_windows.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_stack.h>

namespace paint {

namespace {

enum class Choice : std::uint8_t { kWhole, kForeground, kBackground };

// The menu's inner width, and the rows (from its corner) of its notice, its prompt and its
// keys.
constexpr int kInner = 26;
constexpr int kNoticeRow = 1, kPromptRow = 18, kKeysRow = 19;
constexpr std::int16_t kMenuFg = 15, kMenuBg = 1, kKeyFg = 14;

using KeyLine = std::array<std::pair<std::string_view, std::string_view>, 3>;
constexpr std::array<KeyLine, 3> kKeys = {{
    {{{"Arrows", " choose a colour"}, {"", ""}, {"", ""}}},
    {{{"F4", " High  "}, {"F5", " Fg's  "}, {"F6", " Bg's"}}},
    {{{"Enter", " Take   "}, {"ESC", " Leave"}, {"", ""}}},
}};

void Write(int col, int row, std::string_view text, std::int16_t fg, std::int16_t bg) {
  qx::MoveCursorF(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
  qx::FastWrite(text, fg, bg, qx::kCursorStays);
}

// The menu at (x, y), its keys the painter's.
void ShowMenu(int x, int y) {
  qx::WindowImage* menu = qx::EditorWindowImage(qx::EditorWindow::kMapColor);
  qx::PositionWindow(menu, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  qx::ShowWindow(0, menu);
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const int row = y + kKeysRow + static_cast<int>(i);
    Write(x + 1, row, std::string(kInner, ' '), kMenuFg, kMenuBg);
    int col = x + 2;
    for (const auto& [key, what] : kKeys[i]) {
      Write(col, row, key, kKeyFg, kMenuBg);
      Write(col + static_cast<int>(key.size()), row, what, kMenuFg, kMenuBg);
      col += static_cast<int>(key.size() + what.size());
    }
  }
}

// The current colour in itself and by number, in the prompt's row; the notice of the high
// backgrounds in its own, as the editor writes it.
void ShowChoice(int x, int y, std::uint8_t attr, bool high) {
  char number[24];
  std::snprintf(number, sizeof number, " attribute %02Xh", attr);
  Write(x + 2, y + kPromptRow, " Aa ", static_cast<std::int16_t>(attr & 0x0F),
        static_cast<std::int16_t>(attr >> 4));
  Write(x + 6, y + kPromptRow, number, kMenuFg, kMenuBg);
  Write(x + 2, y + kNoticeRow, high ? "High/Blinking Colors Mode" : "                         ",
        kMenuFg, kMenuBg);
}

// The colour cursor of `choice` pushed over the menu; true when it went onto the stack.
bool PushCursor(int x, int y, Choice choice, int row, int col) {
  qx::EditorWindow which = qx::EditorWindow::kSelBox;
  int bx = x + 1 + 3 * col, by = y + 1 + row;
  if (choice == Choice::kForeground) which = qx::EditorWindow::kFgBox, bx = x + 1;
  if (choice == Choice::kBackground) which = qx::EditorWindow::kBgBox, by = y + 1;
  qx::WindowImage* box = qx::EditorWindowImage(which);
  qx::PositionWindow(box, static_cast<std::int16_t>(bx), static_cast<std::int16_t>(by));
  const qx::WindowStackNode* before = qx::WindowStackTop;
  qx::PushShowWindow(0, box);
  return qx::WindowStackTop != before;
}

}  // namespace

std::optional<std::uint8_t> ChooseColour(std::uint8_t attr, int x, int y,
                                         const std::function<void(std::uint8_t)>& shown) {
  int row = attr & 0x0F, col = (attr >> 4) & 0x07;
  bool high = (attr & 0x80) != 0;
  Choice choice = Choice::kWhole;
  auto chosen = [&] {
    switch (choice) {
      case Choice::kForeground:
        return static_cast<std::uint8_t>((attr & 0xF0) | row);
      case Choice::kBackground:
        return qx::ChosenAttr(attr & 0x0F, col, high);
      case Choice::kWhole:
        break;
    }
    return qx::ChosenAttr(row, col, high);
  };
  qx::CursorOff();
  ShowMenu(x, y);
  std::optional<std::uint8_t> taken;
  for (;;) {
    ShowChoice(x, y, chosen(), high);
    shown(chosen());
    const bool pushed = PushCursor(x, y, choice, row, col);
    std::uint8_t sc = 0, ch = 0;
    qx::ReadKb(sc, ch);
    if (pushed) qx::PopWindow(0);
    const bool rows = choice != Choice::kBackground, cols = choice != Choice::kForeground;
    if (sc == qx::kScanUp && rows && row > 0) --row;
    if (sc == qx::kScanDown && rows && row < 15) ++row;
    if (sc == qx::kScanLeft && cols && col > 0) --col;
    if (sc == qx::kScanRight && cols && col < 7) ++col;
    if (sc == qx::kScanF4) high = !high;
    if (sc == qx::kScanF5) {
      choice = choice == Choice::kForeground ? Choice::kWhole : Choice::kForeground;
    }
    if (sc == qx::kScanF6) {
      choice = choice == Choice::kBackground ? Choice::kWhole : Choice::kBackground;
    }
    if (sc == qx::kScanEnter) taken = chosen();
    if (sc == qx::kScanEnter || sc == qx::kScanEsc) break;
  }
  qx::CursorOn();
  return taken;
}

}  // namespace paint
