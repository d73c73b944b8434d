// Channel 2 of the programmable interval timer (ports 42h/43h) and the speaker gate in port 61h:
// the speaker sounds 1193182 / divisor hertz while bits 0 and 1 of port 61h are both set.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/ports.h>
#include <quorvantix/platform/speaker.h>

namespace QUORVANTIX_API qx {

class TimerSpeaker final : public PortDevice {
 public:
  TimerSpeaker(Speaker& speaker, const Clock& clock) : speaker_(&speaker), clock_(&clock) {}

  std::span<const PortRange> Ports() const override { return kPorts; }
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

  // The frequency a program asked for with Sound(); reported instead of 1193182 / divisor while
  // the divisor is the one computed from it, so traces show the pitch the program meant. Set
  // after the control word, which forgets it.
  void SetNominal(unsigned hz, std::uint16_t divisor) {
    nominal_hz_ = hz;
    nominal_divisor_ = divisor;
  }
  std::uint16_t Divisor() const { return divisor_; }

 private:
  // All four timer ports (only channel 2 and the control word do anything) and the speaker gate.
  static constexpr std::array<PortRange, 2> kPorts{
      {{kTimerChannel0, kTimerControl}, {kSpeakerGate, kSpeakerGate}}};

  void Update();

  Speaker* speaker_;
  const Clock* clock_;
  std::uint16_t divisor_ = 0;
  std::uint16_t pending_low_ = 0;
  bool low_next_ = true;
  std::uint8_t port61_ = 0;
  unsigned nominal_hz_ = 0;
  std::uint16_t nominal_divisor_ = 0;
};

}  // namespace qx
