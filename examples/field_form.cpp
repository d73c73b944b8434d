// A form of masked fields: a name, a price and a quantity, edited until Enter or Esc (Tab and
// Down go to the next field, Shift-Tab and Up to the previous one); what was entered is printed
// on standard output when the program ends.
#include <cstdint>
#include <cstdio>
#include <string>

#include <quorvantix/fields/field_editor.h>
#include <quorvantix/fields/typed_entry.h>
#include <quorvantix/program/program_main.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/color_names.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/window_memory.h>

namespace {

// The field editor ends on a key and gives its scan code.
constexpr std::uint16_t kEsc = qx::kScanEsc, kEnter = qx::kScanEnter, kTab = qx::kScanTab,
                        kUp = qx::kScanUp, kDown = qx::kScanDown;

std::string name = "";
double price = 0;
double quantity = 1;
bool confirmed = false;

void Label(std::int16_t x, std::int16_t y, const char* text) {
  qx::MoveCursorF(x, y);
  qx::FastWrite(text, qx::kWhite, qx::kBlue, qx::kCursorNewLine);
}

void Form() {
  qx::InitScreenServices();
  qx::InitWindowEngine();
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScn();
  qx::SetColorsN(qx::kWhite, qx::kBlue);
  qx::WindowFrame(1, 15, 6, 65, 16, "Order");
  Label(18, 9, "Name:");
  Label(18, 11, "Price:");
  Label(18, 13, "Quantity:");
  qx::MoveCursorF(18, 18);
  qx::FastWrite("Tab/Up/Down move, Enter takes the order, Esc drops it.", qx::kLightGray,
                qx::kBlack, qx::kCursorNewLine);
  qx::NormalCursor();

  // The first pass shows the three fields (mode W), then each is edited in turn (mode C).
  char mode = 'W';
  int field = 1;
  std::uint16_t exit_key = 0;
  do {
    std::uint16_t position = 1;
    switch (field) {
      case 1:
        qx::MapString(mode, 29, 9, 0, 14, 1, 15, 4, exit_key, position, name,
                      "##############################");
        break;
      case 2:
        qx::MapReal(mode, 29, 11, 0, 14, 1, 15, 4, exit_key, position, price, "$#####.##");
        break;
      default:
        qx::MapReal(mode, 29, 13, 0, 14, 1, 15, 4, exit_key, position, quantity, "####");
        break;
    }
    if (mode == 'W') {
      if (field < 3) {
        ++field;
      } else {
        mode = 'C';
        field = 1;
      }
    } else if (exit_key == kDown || exit_key == kTab) {
      field = field == 3 ? 1 : field + 1;
    } else if (exit_key == kUp || exit_key == qx::kFieldExitShiftTab) {
      field = field == 1 ? 3 : field - 1;
    }
  } while (mode == 'W' || (exit_key != kEsc && exit_key != kEnter));
  confirmed = exit_key == kEnter;
  qx::SetColorsN(qx::kLightGray, qx::kBlack);
  qx::ClearScnHome();
}

}  // namespace

int main(int argc, char** argv) {
  const int code = qx::RunProgramWithOptions(
      argc, argv,
      {"field-form", "A form of masked fields; what was entered is printed at the end.\n"}, Form);
  if (code == 0) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::printf("%s\nname: %s\nprice: %.2f\nquantity: %.0f\n",
                confirmed ? "order taken" : "order dropped", name.c_str(), price, quantity);
  }
  return code;
}
