// The display adapter's registers as the CPU sees them, the retrace model, and the colours its
// picture shows.
#include <quorvantix/platform/devices/video_card.h>

#include <quorvantix/platform/pc_palette.h>
#include <quorvantix/platform/video_memory.h>

namespace qx {

namespace {
// The retrace model advances one step per status read: a scan line is four reads, the last of
// them in horizontal retrace; lines 200-261 of 262 are the vertical retrace. A wait for the
// start of a retrace therefore always ends after a few reads.
constexpr std::uint32_t kStepsPerLine = 4;
constexpr std::uint32_t kLinesPerFrame = 262;
constexpr std::uint32_t kVisibleLines = 200;

// The EGA's power-on palette: the sixteen CGA colours, brown for 6.
constexpr std::array<std::uint8_t, 16> kDefaultPalette{
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

}  // namespace

std::uint32_t EgaColor(std::uint8_t v) {
  const auto level = [v](int low, int high) {
    return static_cast<std::uint32_t>(((v >> low) & 1) * 0xAA + ((v >> high) & 1) * 0x55);
  };
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

std::uint8_t EgaValueOf(unsigned n) {
  return kDefaultPalette[n & 15];
}

VideoCard::VideoCard(const AdapterTraits& traits)
    : traits_(&traits),
      base_(CrtcBase(traits)),
      ports_{traits.mono ? PortRange{kMonoPortsFirst, kMonoPortsLast}
                         : PortRange{kColourPortsFirst, kColourPortsLast}} {
  // The BIOS's 80-column text set-up of the cursor registers.
  crtc_[0x0A] = traits.mono ? 11 : 6;
  crtc_[0x0B] = traits.mono ? 12 : 7;
  ResetPalette();
}

void VideoCard::ResetPalette() {
  palette_ = kDefaultPalette;
}

bool VideoCard::Blinking() const {
  if (traits_->blink_by_mode_control) return (mode_control_ & 0x20) != 0;
  return attribute_blink_;
}

void VideoCard::ShowPicture(unsigned width, unsigned height, unsigned colors) {
  picture_ = Picture(width, height, colors);
}

std::array<std::uint32_t, 16> VideoCard::PictureColors() const {
  std::array<std::uint32_t, 16> rgb{};
  switch (picture_.colors()) {
    case 2:  // background black, foreground the colour-select colour
      rgb[1] = PcColor(color_select_ & 15);
      break;
    case 4: {
      // Bit 5 picks cyan/magenta/white or green/red/brown, bit 4 their bright forms; the low
      // nibble is the background.
      rgb[0] = PcColor(color_select_ & 15);
      const unsigned bright = (color_select_ & 0x10) ? 8 : 0;
      const unsigned first = (color_select_ & 0x20) ? 3 : 2;
      for (unsigned i = 1; i < 4; ++i) rgb[i] = PcColor(first + 2 * (i - 1) + bright);
      break;
    }
    default:
      for (unsigned i = 0; i < 16; ++i) rgb[i] = EgaColor(palette_[i]);
      break;
  }
  return rgb;
}

bool VideoCard::HerculesGraphics() const {
  return traits_->hercules && (hercules_config_ & 0x01) && (mode_control_ & 0x02);
}

std::uint32_t VideoCard::HerculesPage() const {
  return (mode_control_ & 0x80) && (hercules_config_ & 0x02) ? kHerculesPage1 : kHerculesPage0;
}

// The CRT controller's address at the beam: rows of R1 addresses, counted from the start
// address (R12/R13). The model's frame is stretched over the controller's rows so that its
// vertical retrace (line 200) begins at the sync row R7 and the frame ends at the total R4 + 1.
std::uint16_t VideoCard::BeamAddress() const {
  const std::uint32_t line = (beam_ / kStepsPerLine) % kLinesPerFrame;
  const std::uint32_t sync_row = crtc_[7] & 0x7F;
  const std::uint32_t total_rows = (crtc_[4] & 0x7F) + 1u;
  std::uint32_t row = 0;
  if (line < kVisibleLines) {
    row = line * sync_row / kVisibleLines;
  } else if (total_rows > sync_row) {
    row = sync_row +
          (line - kVisibleLines) * (total_rows - sync_row) / (kLinesPerFrame - kVisibleLines);
  } else {
    row = sync_row;
  }
  const std::uint32_t start = (crtc_[0x0C] << 8) | crtc_[0x0D];
  const std::uint32_t in_line = (beam_ % kStepsPerLine) * crtc_[1] / kStepsPerLine;
  return static_cast<std::uint16_t>((start + row * crtc_[1] + in_line) & 0x3FFF);
}

// A card answers the same registers at the same places in its block of ports, the monochrome
// ones at 3B0h-3BFh and the colour ones at 3D0h-3DFh; the Hercules registers are only on the
// monochrome block, as a Hercules card is monochrome.
std::uint8_t VideoCard::In(std::uint16_t port) {
  switch (port) {
    // CRTC data (the index register itself is write-only); the write-only 3B9h and 3D9h read
    // back as CRTC data too.
    case kCrtDataMono:
    case kCrtDataColour:
    case kCrtDataMonoAlias:
    case kCrtDataColourAlias:
    case kHerculesLightPenSet:
    case kColourSelect:
      return crtc_[index_ & 31];
    case kStatusMono:
    case kStatusColour: {
      const std::uint32_t step = beam_++;
      const std::uint32_t line = (step / kStepsPerLine) % kLinesPerFrame;
      const bool hretrace = step % kStepsPerLine == kStepsPerLine - 1;
      const bool vretrace = line >= kVisibleLines;
      std::uint8_t v = 0xF0;
      if (hretrace || vretrace) v |= 0x01;
      if (vretrace) v |= 0x08;
      if (traits_->hercules) {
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
  switch (port) {
    case kCrtIndexMono:
    case kCrtIndexColour:
    case kCrtIndexMonoAlias:
    case kCrtIndexColourAlias:
      index_ = value;
      break;
    case kCrtDataMono:
    case kCrtDataColour:
    case kCrtDataMonoAlias:
    case kCrtDataColourAlias:
      crtc_[index_ & 31] = value;
      break;
    case kModeControlMono:
    case kModeControlColour:
      mode_control_ = value;
      break;
    case kHerculesLightPenSet:  // other monochrome cards take 3B9h as the colour select
    case kColourSelect:
      if (traits_->hercules) {
        pen_latched_ = true;
        const std::uint16_t addr = BeamAddress();
        crtc_[0x10] = static_cast<std::uint8_t>(addr >> 8);
        crtc_[0x11] = static_cast<std::uint8_t>(addr);
      } else {
        color_select_ = value;
      }
      break;
    case kHerculesLightPenClear:
      if (traits_->hercules) pen_latched_ = false;
      break;
    case kHerculesConfig:
      if (traits_->hercules) hercules_config_ = value & 0x03;
      break;
    default:
      break;
  }
}

}  // namespace qx
