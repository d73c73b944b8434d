// The registers of a display adapter as the CPU sees them: the CRT controller (index and data
// port), the mode-control register, the colour-select register, the status port whose retrace
// bits really toggle, on EGA/VGA the palette registers, and on a Hercules card the light-pen
// latch and the configuration switch that allows its graphics mode. The picture of a BIOS
// graphics mode is kept here too (see picture.h).
//
// Every adapter kind honours the mode-control register's video-enable bit, also the EGA and VGA
// (which on the real hardware ignore a write to 3D8h in their own modes), so that blanking the
// display while the screen is copied is visible everywhere. Blink follows bit 5 of that register
// on CGA, MDA and Hercules, and the attribute controller (INT 10h AX=1003h) on EGA and VGA.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <quorvantix/export.h>
#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/devices/picture.h>
#include <quorvantix/platform/ports.h>

namespace QUORVANTIX_API qx {

class VideoCard final : public PortDevice {
 public:
  explicit VideoCard(const AdapterTraits& traits);

  std::uint16_t Base() const { return base_; }  // 3D4h or 3B4h
  const AdapterTraits& traits() const { return *traits_; }

  // 3B0h-3BFh on a monochrome card, 3D0h-3DFh on a colour one.
  std::span<const PortRange> Ports() const override { return ports_; }
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t CrtcRegister(std::uint8_t index) const { return crtc_[index & 31]; }
  void SetCrtcRegister(std::uint8_t index, std::uint8_t value) { crtc_[index & 31] = value; }

  std::uint8_t ModeControl() const { return mode_control_; }
  void SetModeControl(std::uint8_t v) { mode_control_ = v; }
  bool VideoEnabled() const { return (mode_control_ & 0x08) != 0; }
  // True when attribute bit 7 blinks, false when it selects a bright background.
  bool Blinking() const;
  void SetAttributeBlink(bool on) { attribute_blink_ = on; }

  std::uint8_t ColorSelect() const { return color_select_; }
  void SetColorSelect(std::uint8_t v) { color_select_ = v; }
  // EGA/VGA palette register n (a 6-bit rgbRGB value); n is taken modulo 16.
  std::uint8_t PaletteRegister(unsigned n) const { return palette_[n & 15]; }
  void SetPaletteRegister(unsigned n, std::uint8_t v) { palette_[n & 15] = v & 0x3F; }
  void ResetPalette();

  // A BIOS graphics mode: the card shows `picture` (cleared) until ShowText.
  void ShowPicture(unsigned width, unsigned height, unsigned colors);
  void ShowText() { picture_ = Picture{}; }
  bool ShowsPicture() const { return !picture_.empty(); }
  Picture& picture() { return picture_; }
  const Picture& picture() const { return picture_; }
  // The colours the picture's numbers show as now: the CGA colour-select register in the 2- and
  // 4-colour modes, the palette registers in the 16-colour ones.
  std::array<std::uint32_t, 16> PictureColors() const;

  // Hercules: graphics mode is mode-control bit 1, honoured only once the configuration switch
  // (3BFh bit 0) allows it; bit 7 shows the second page (allowed by 3BFh bit 1). The picture is
  // then the card's memory itself, 720 x 348 pixels in four interleaved banks.
  bool HerculesGraphics() const;
  std::uint32_t HerculesPage() const;

  // Light-pen latch of the Hercules card: the CRT address where the beam was when set.
  bool LightPenLatched() const { return pen_latched_; }

  // The position of the beam, in status-port reads, for the retrace model.
  std::uint32_t BeamStep() const { return beam_; }

 private:
  std::uint16_t BeamAddress() const;

  const AdapterTraits* traits_;
  std::uint16_t base_;
  std::array<PortRange, 1> ports_;
  std::uint8_t index_ = 0;
  std::array<std::uint8_t, 32> crtc_{};
  std::uint8_t mode_control_ = 0x29;
  std::uint8_t color_select_ = 0x30;
  std::uint8_t hercules_config_ = 0;
  std::array<std::uint8_t, 16> palette_{};
  bool attribute_blink_ = true;
  bool pen_latched_ = false;
  std::uint32_t beam_ = 0;
  Picture picture_;
};

// A 6-bit EGA palette value (rgbRGB) as 0xRRGGBB.
std::uint32_t EgaColor(std::uint8_t value);
// The 6-bit EGA palette value that shows PC colour n.
std::uint8_t EgaValueOf(unsigned n);

}  // namespace qx
