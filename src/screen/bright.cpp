// Bright: bright backgrounds instead of blinking. On the CGA-class adapters (and the MDA and
// Hercules) through the mode-control register of the active adapter, the port ScreenOff and
// ScreenOn use (3D8h on a CGA), leaving the BIOS copy of the register alone, so a later
// ScreenOn or SnapShot brings blinking back; on EGA and VGA through the video BIOS.
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

void Bright() {
  if (PrimaryDisplay <= kDisplayMda) {
    // 80 x 25 text (high resolution on a monochrome card), video enabled, blinking off. A fixed
    // 3D8h would reach no adapter on a monochrome machine, or the other one of two.
    PortOut(static_cast<std::uint16_t>(BiosWord(bda::kCrtcPort) + 4), 0x09);
    return;
  }
  Registers r{};
  r.ax = 0x1003;
  r.set_bl(0);
  Intr(0x10, r);
}

}  // namespace qx
