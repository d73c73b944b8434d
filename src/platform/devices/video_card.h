// The registers of a text display adapter as the CPU sees them: the CRT controller (index and
// data port), the mode-control register, the colour-select register, the status port whose
// retrace bits really toggle, and on a Hercules card the light-pen latch.
//
// Every adapter kind honours the mode-control register's video-enable bit, also the EGA and VGA
// (which on the real hardware ignore a write to 3D8h in their own modes), so that blanking the
// display while the screen is copied is visible everywhere. Blink follows bit 5 of that register
// on CGA, MDA and Hercules, and the attribute controller (INT 10h AX=1003h) on EGA and VGA.
#pragma once

#include <array>
#include <cstdint>

#include "platform/adapters.h"
#include "platform/ports.h"

namespace qx {

class VideoCard final : public PortDevice {
 public:
  explicit VideoCard(const AdapterTraits& traits);

  std::uint16_t Base() const { return base_; }  // 3D4h or 3B4h
  const AdapterTraits& traits() const { return *traits_; }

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

  // Light-pen latch of the Hercules card: the CRT address where the beam was when set.
  bool LightPenLatched() const { return pen_latched_; }

  // The position of the beam, in status-port reads, for the retrace model.
  std::uint32_t BeamStep() const { return beam_; }

 private:
  const AdapterTraits* traits_;
  std::uint16_t base_;
  std::uint8_t index_ = 0;
  std::array<std::uint8_t, 32> crtc_{};
  std::uint8_t mode_control_ = 0x29;
  std::uint8_t color_select_ = 0x30;
  bool attribute_blink_ = true;
  bool pen_latched_ = false;
  std::uint32_t beam_ = 0;
};

}  // namespace qx
