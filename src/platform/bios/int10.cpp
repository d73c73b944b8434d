// INT 10h: the video BIOS, a switch on AH that hands each function to its topic file.
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/machine.h>

namespace qx {

// Arguments and results both travel in `r`. Int21 also calls this directly: its character output
// fills a fresh Registers with AH=0Eh, so DOS text takes the same teletype path and the DOS
// caller's own registers stay untouched.
void Int10(Machine& m, Registers& r) {
  switch (r.ah()) {
    case 0x00:
      video::SetMode(m, r);
      break;
    case 0x01:
      video::SetCursorShape(m, r);
      break;
    case 0x02:
      video::SetCursorPos(m, r);
      break;
    case 0x03:
      video::GetCursor(m, r);
      break;
    case 0x05:
      video::SelectPage(m, r);
      break;
    case 0x06:
      // 06h and 07h share one routine; the flag is true for up.
      video::Scroll(m, r, true);
      break;
    case 0x07:
      video::Scroll(m, r, false);
      break;
    case 0x08:
      video::ReadCell(m, r);
      break;
    case 0x09:
      // The flag says whether the attribute is written too: 0Ah passes false.
      video::WriteCells(m, r, true);
      break;
    case 0x0A:
      video::WriteCells(m, r, false);
      break;
    case 0x0B:
      video::SetCgaPalette(m, r);
      break;
    case 0x0C:
      video::WritePixel(m, r);
      break;
    case 0x0D:
      video::ReadPixel(m, r);
      break;
    case 0x0E:
      video::Teletype(m, r);
      break;
    case 0x0F:
      video::GetMode(m, r);
      break;
    case 0x10:
      video::Palette(m, r);
      break;
    case 0x11:
      video::Font(m, r);
      break;
    case 0x12:
      // BL selects a subfunction here: 30h sets scan lines, and every other value, not just 10h,
      // goes to EgaInfo.
      if (r.bl() == 0x30) {
        video::SelectScanLines(m, r);
      } else {
        video::EgaInfo(m, r);
      }
      break;
    case 0x1A:
      video::DisplayCombination(m, r);
      break;
    case 0x1C:
      video::StateBuffer(m, r);
      break;
    default:
      break;  // not present on these adapters: registers come back unchanged
  }
}

}  // namespace qx
