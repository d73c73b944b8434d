// FieldEntryScene: a form of one text and two number fields, edited three times at three places
// of the screen, then eight growing boxes of repeated text and the version lines.
#include <string>

#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/fields/field_editor.h>
#include <quorvantix/fields/typed_entry.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/show_window.h>

namespace qx {

namespace {

constexpr std::uint16_t kExitEsc = 1, kExitEnter = 28;
constexpr std::uint16_t kExitUp = 72, kExitDown = 80, kExitTab = 15;
constexpr std::int16_t kFieldCount = 3;
constexpr std::int16_t kStatusRow = 25;

// Shows the form at (x1, y1) once in mode W, then lets the user edit it until Enter or Esc.
// Every form starts from the same values; what was typed is dropped with the form.
void EditForm(std::int16_t x1, std::int16_t y1, std::int16_t edit_fg, std::int16_t edit_bg) {
  const std::int16_t x2 = x1 + 24, y2 = y1 + 6;
  DrawFrame(3, x1, y1, x2, y2);
  Window(x1, y1, x2, y2);  // field coordinates count from the frame's corner

  std::int16_t field = 1;
  std::uint16_t exit_key = 0, position = 0;
  char mode = 'W';
  std::string text = "Quorvantix 5.5";
  double price = 149.95, amount = 44.3;

  if (HiddenCursorStart == StartupCursorStart) {
    NormalCursor();  // the cursor was hidden at start-up: CursorOn would keep it hidden
  } else {
    CursorOn();
  }

  do {
    position = 1;
    MoveCursorF(1, kStatusRow);
    if (mode == 'C') Write(field == 1 ? "             " : "Numerics Only");
    switch (field) {
      case 1:
        MapString(mode, 3, 2, kStatusRow, 14, 0, edit_fg, edit_bg, exit_key, position, text,
                  "#####################");
        break;
      case 2:
        if (mode != 'W') mode = 'C';
        MapReal(mode, 3, 4, kStatusRow, 14, 0, edit_fg, edit_bg, exit_key, position, price,
                "$######.##");
        break;
      default:
        if (mode != 'W') mode = 'R';
        MapReal(mode, 3, 6, kStatusRow, 14, 0, edit_fg, edit_bg, exit_key, position, amount,
                "#######.####");
        break;
    }
    if (mode == 'W') {  // the first pass only paints the three fields
      if (field < kFieldCount) {
        ++field;
      } else {
        mode = 'C';
        field = 1;
      }
    } else if (exit_key == kExitDown || exit_key == kExitTab) {
      field = field == kFieldCount ? 1 : field + 1;
    } else if (exit_key == kExitUp || exit_key == kFieldExitShiftTab) {
      field = field == 1 ? kFieldCount : field - 1;
    }
  } while (exit_key != kExitEsc && exit_key != kExitEnter);

  Zoink();
  ClearWindow();  // the form, frame included
  CursorOff();
}

// Eight boxes, each larger than the one before, filled with running text, then the version
// lines in the last box's window and the prompt.
void BoxPattern() {
  std::int16_t step = 1;
  for (std::int16_t j = 7; j <= 14; ++j) {
    step += 2;
    ElectronicSounds();
    SetColorsN(15, j);
    const auto right = static_cast<std::int16_t>(j + 20 + step);
    const std::int16_t top = j - 5, bottom = top + 12;
    Window(1, 1, 80, 25);
    CursorOff();
    DrawFrame(1, j - 1, top - 1, right + 1, bottom + 1);
    Window(j, top, right, bottom);
    for (int i = 0; i < 30; ++i) FastWrite(" Quorvantix ", 15, j, kCursorAfterText);
  }
  MakeAttr(15, 9, TextAttr);
  NewLine();
  NewLine();
  for (int i = 0; i < 13; ++i) FastWrite("       Quorvantix Version 5.5 ", 15, 9, kCursorNewLine);
  NewLine();
  MoveCursor(static_cast<std::int16_t>(WhereX() + 4), static_cast<std::int16_t>(WhereY()));
  FastWrite(" Press Any Key To Continue... ", 15, 4, kCursorNewLine);
  Bright();  // until now the backgrounds 8-14 blinked
}

}  // namespace

void FieldEntryScene() {
  SetColorsN(15, 0);
  ShowWindow(1, GetDemoWindow(83));
  const bool colour = ScreenKind == 'C';
  const std::int16_t edit_fg = colour ? 15 : 0, edit_bg = colour ? 4 : 7;
  for (std::int16_t k = 1; k <= 3; ++k) EditForm(10 * k, 5 * k, edit_fg, edit_bg);

  Window(1, 1, 80, 25);
  SetColorsN(15, 0);
  ClearScnHome();
  BoxPattern();
  PhotonTorpedo();
  ClearKb();
  WaitForKey();
  Window(1, 1, 80, 25);
  SetColorsN(15, 0);
  ClearScnHome();
}

}  // namespace qx
