// ScreenOff and ScreenOn: blank and unblank the display through the video-enable bit of the
// mode-control register, from the BIOS copy of that register (which stays as it is).
#include "platform/bda.h"
#include "platform/machine.h"
#include "screen/video_state.h"

namespace qx {

void ScreenOff() {
  const std::uint16_t base = BiosWord(bda::kCrtcPort);
  PortOut(static_cast<std::uint16_t>(base + 4), BiosByte(bda::kModeSelect) & ~0x08);
}

void ScreenOn() {
  const std::uint16_t base = BiosWord(bda::kCrtcPort);
  PortOut(static_cast<std::uint16_t>(base + 4), BiosByte(bda::kModeSelect) | 0x08);
}

}  // namespace qx
