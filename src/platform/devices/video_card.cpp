#include "platform/devices/video_card.h"

namespace qx {

namespace {
// The retrace model advances one step per status read: a scan line is four reads, the last of
// them in horizontal retrace; lines 200-261 of 262 are the vertical retrace. A wait for the
// start of a retrace therefore always ends after a few reads.
constexpr std::uint32_t kStepsPerLine = 4;
constexpr std::uint32_t kLinesPerFrame = 262;
constexpr std::uint32_t kVisibleLines = 200;
}  // namespace

VideoCard::VideoCard(const AdapterTraits& traits) : traits_(&traits), base_(CrtcBase(traits)) {
  // The BIOS's 80-column text set-up of the cursor registers.
  crtc_[0x0A] = traits.mono ? 11 : 6;
  crtc_[0x0B] = traits.mono ? 12 : 7;
}

bool VideoCard::Blinking() const {
  if (traits_->blink_by_mode_control) return (mode_control_ & 0x20) != 0;
  return attribute_blink_;
}

std::uint8_t VideoCard::In(std::uint16_t port) {
  switch (port - base_) {
    case 1:  // CRTC data; the index register itself is write-only
    case 3:
    case 5:
      return crtc_[index_ & 31];
    case 6: {  // status port (3DAh / 3BAh)
      const std::uint32_t step = beam_++;
      const std::uint32_t line = (step / kStepsPerLine) % kLinesPerFrame;
      const bool hretrace = step % kStepsPerLine == kStepsPerLine - 1;
      const bool vretrace = line >= kVisibleLines;
      std::uint8_t v = 0xF0;
      if (hretrace || vretrace) v |= 0x01;
      if (vretrace) v |= 0x08;
      if (traits_->light_pen) {
        // Hercules: bit 7 is low during vertical sync, bit 1 the light-pen latch.
        if (vretrace) v &= 0x7F;
        if (pen_latched_) v |= 0x02;
      }
      return v;
    }
    default:
      return 0xFF;
  }
}

void VideoCard::Out(std::uint16_t port, std::uint8_t value) {
  switch (port - base_) {
    case 0:
    case 2:
      index_ = value;
      break;
    case 1:
    case 3:
      crtc_[index_ & 31] = value;
      break;
    case 4:  // mode control (3D8h / 3B8h)
      mode_control_ = value;
      break;
    case 5:  // colour select (3D9h); on Hercules, set the light-pen latch (3B9h)
      if (traits_->light_pen) {
        pen_latched_ = true;
        // The latch catches the CRT address where the beam is now.
        const std::uint32_t line = (beam_ / kStepsPerLine) % kLinesPerFrame;
        const std::uint16_t addr = static_cast<std::uint16_t>(line * 90 / 4);
        crtc_[0x10] = static_cast<std::uint8_t>(addr >> 8);
        crtc_[0x11] = static_cast<std::uint8_t>(addr);
      } else {
        color_select_ = value;
      }
      break;
    case 7:  // 3BBh: clear the light-pen latch
      if (traits_->light_pen) pen_latched_ = false;
      break;
    default:
      break;
  }
}

}  // namespace qx
