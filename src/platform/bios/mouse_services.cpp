// INT 33h: the mouse driver's functions that programs of the time used to read the mouse. The
// driver counts positions in the dots of a 640 x 200 virtual screen (8 x 8 dots a character
// cell, 16 across in a 40-column mode); the pointer itself is not drawn into video memory, the
// program shows where it is (the cursor, a colour).
#include <algorithm>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/mouse.h>

namespace qx {

namespace {

std::uint16_t Columns(const Machine& m) {
  return m.memory().Read16(bda::kBase + bda::kColumns);
}
std::uint16_t DotsAcross(const Machine& m) {
  return Columns(m) != 0 && Columns(m) <= 40 ? 16 : 8;
}
constexpr std::uint16_t kDotsDown = 8;
// The byte of rows is kept by EGA and VGA BIOSes only; the others have 25.
std::uint16_t Rows(const Machine& m) {
  const std::uint8_t minus_one = m.memory().Read8(bda::kBase + bda::kRowsMinus1);
  return minus_one == 0 ? 25 : static_cast<std::uint16_t>(minus_one + 1);
}

// A cell as the driver gives it: in dots, and on the screen (a front end's window or terminal
// may be larger than the PC screen it shows).
void PutCell(const Machine& m, Registers& r, std::uint16_t column, std::uint16_t row) {
  const std::uint16_t columns = std::max<std::uint16_t>(1, Columns(m));
  r.cx = static_cast<std::uint16_t>(std::min<std::uint16_t>(column, columns - 1) * DotsAcross(m));
  r.dx = static_cast<std::uint16_t>(std::min<std::uint16_t>(row, Rows(m) - 1) * kDotsDown);
}

void ButtonInfo(Machine& m, Registers& r, MouseDriver::ButtonCount c) {
  r.ax = m.mouse().Buttons();
  r.bx = c.count;
  PutCell(m, r, c.column, c.row);
}

}  // namespace

void Int33(Machine& m, Registers& r) {
  MouseDriver& mouse = m.mouse();
  switch (r.ax) {
    case 0x0000:  // reset: AX FFFFh and the buttons when there is a mouse
      if (!m.frontend().HasMouse()) {
        r.ax = 0;
        r.bx = 0;
        break;
      }
      mouse.Reset(Columns(m), Rows(m));
      r.ax = 0xFFFF;
      r.bx = kMouseButtons;
      break;
    case 0x0003:  // position and buttons
      r.bx = mouse.Buttons();
      PutCell(m, r, mouse.Column(), mouse.Row());
      break;
    case 0x0004:  // put the pointer at CX, DX
      mouse.MoveTo(static_cast<std::uint16_t>(r.cx / DotsAcross(m)),
                   static_cast<std::uint16_t>(r.dx / kDotsDown));
      break;
    case 0x0005:  // presses of button BX since the last call
    case 0x0006:  // releases
      if (r.bx >= kMouseButtons) {
        ButtonInfo(m, r, {});
        break;
      }
      ButtonInfo(m, r, r.ax == 0x0005 ? mouse.TakePresses(r.bx) : mouse.TakeReleases(r.bx));
      break;
    default:
      break;
  }
}

}  // namespace qx
