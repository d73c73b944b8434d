// ScreenOff and ScreenOn: blank and unblank the display through the video-enable bit of the
// mode-control register, from the BIOS copy of that register (which stays as it is).
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

// The mode-control register lies this many ports above the CRT controller's index port (which
// the BIOS keeps in its data area) on colour and monochrome adapters alike.
constexpr std::uint16_t kModeControlAboveCrtc = kModeControlColour - kCrtIndexColour;
static_assert(kModeControlMono - kCrtIndexMono == kModeControlAboveCrtc);

std::uint16_t ModeControlPort() {
  return static_cast<std::uint16_t>(BiosWord(bda::kCrtcPort) + kModeControlAboveCrtc);
}

}  // namespace

void ScreenOff() {
  PortOut(ModeControlPort(), BiosByte(bda::kModeSelect) & ~0x08);
}

void ScreenOn() {
  PortOut(ModeControlPort(), BiosByte(bda::kModeSelect) | 0x08);
}

}  // namespace qx
