// A menu bar with a windowed menu under each heading: Left and Right move the bar, Enter opens
// the heading's menu, Enter there chooses an item (shown on the screen), Esc closes the menu;
// Esc on the bar ends the program. WindowedMenu leaves its window on the screen when it
// returns, so the screen under it is saved before (SnapShot) and put back after.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <quorvantix/menus/menu_engine.h>
#include <quorvantix/menus/windowed_menu.h>
#include <quorvantix/program/program_main.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/color_names.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/screen_globals.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/window_memory.h>

namespace {

constexpr std::uint16_t kItemSize = 8;  // each record: its text, blank-padded

struct Heading {
  std::string_view name;
  std::int16_t x;          // where its menu opens
  std::string_view items;  // kItemSize characters an item
};
// A heading's x is the column of its bracket in the text MenuBar writes: '[' stands in columns 2,
// 10 and 18. The items must fill whole records, because their number is the length divided by
// kItemSize: 24 characters under "Edit" make 3.
constexpr std::array<Heading, 3> kHeadings{{
    {"File", 2, "New     Open    Save    Quit    "},
    {"Edit", 10, "Cut     Copy    Paste   "},
    {"Help", 18, "Keys    About   "},
}};

void ShowChoice(const Heading& heading, std::int16_t choice) {
  qx::MoveCursorF(2, 22);
  std::string text = "Chosen: " + std::string(heading.name) + " / ";
  text += choice == 0 ? std::string("(nothing)")
                      : std::string(heading.items.substr(
                            static_cast<std::size_t>(choice - 1) * kItemSize, kItemSize));
  text.resize(40, ' ');
  qx::FastWrite(text, qx::kYellow, qx::kBlack, qx::kCursorStays);
}

void MenuBar() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::CursorOff();
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScn();
  qx::MoveCursorF(1, 1);
  qx::FastWrite(" [File]  [Edit]  [Help]" + std::string(57, ' '), qx::kBlack, qx::kLightGray,
                qx::kCursorStays);
  qx::MoveCursorF(2, 24);
  qx::FastWrite("Left/Right move, Enter opens a menu, Esc ends.", qx::kLightGray, qx::kBlack,
                qx::kCursorStays);

  std::int16_t item = 1;
  std::uint16_t position = 0;
  qx::MenuBarSave save;
  qx::RMenuMaker(1, 1, 80, 1, 'I', qx::kWhite, qx::kRed, '[', ']', 0, item, position, save);
  for (;;) {
    std::uint8_t scan = 0, ch = 0;
    qx::ReadKb(scan, ch);
    if (scan == qx::kScanEsc) break;
    if (scan == qx::kScanLeft)
      qx::RMenuMaker(1, 1, 80, 1, 'L', qx::kWhite, qx::kRed, '[', ']', 0, item, position, save);
    if (scan == qx::kScanRight)
      qx::RMenuMaker(1, 1, 80, 1, 'R', qx::kWhite, qx::kRed, '[', ']', 0, item, position, save);
    if (scan == qx::kScanEnter && item >= 1 &&
        item <= static_cast<std::int16_t>(kHeadings.size())) {
      const Heading& heading = kHeadings[item - 1];
      std::string records(heading.items);
      std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(records.data()),
                                    records.size());
      const auto count = static_cast<std::uint16_t>(records.size() / kItemSize);
      std::int16_t choice = 1;
      // What the menu's window will cover, to be put back when it is closed.
      std::vector<std::uint8_t> under(static_cast<std::size_t>(qx::ScreenCols) *
                                      static_cast<std::size_t>(qx::ScreenRows) * 2);
      qx::SnapShot(qx::kSnapSave, under.data());
      qx::MenuRedraw = true;
      qx::WindowedMenu(1, heading.x, 2, qx::kBlack, qx::kLightGray, qx::kWhite, qx::kRed,
                       qx::kBlack, qx::kLightGray, bytes, kItemSize, count, 1, kItemSize,
                       static_cast<std::int16_t>(count), heading.name, choice);
      qx::SnapShot(qx::kSnapRestore, under.data());
      ShowChoice(heading, choice);
    }
  }
  qx::RMenuMaker(1, 1, 80, 1, 'E', qx::kWhite, qx::kRed, '[', ']', 0, item, position, save);
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScnHome();
  qx::CursorOn();
}

}  // namespace

int main(int argc, char** argv) {
  return qx::RunProgramWithOptions(
      argc, argv, {"menu-bar", "A menu bar with a windowed menu under each heading.\n"}, MenuBar);
}
