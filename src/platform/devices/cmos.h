// CMOS memory of an AT's real-time clock (ports 70h/71h), holding the memory sizes the BIOS
// set-up stored. PC and XT machines have none, so the ports stay unclaimed there.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <quorvantix/export.h>
#include <quorvantix/platform/ports.h>

namespace QUORVANTIX_API qx {

class Cmos final : public PortDevice {
 public:
  Cmos(unsigned base_kb, unsigned extended_kb);
  std::span<const PortRange> Ports() const override { return kPorts; }
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t Register(std::uint8_t index) const { return regs_[index & 0x7F]; }

 private:
  static constexpr std::array<PortRange, 1> kPorts{{{kCmosIndex, kCmosData}}};

  std::array<std::uint8_t, 128> regs_{};
  std::uint8_t index_ = 0;
};

}  // namespace qx
