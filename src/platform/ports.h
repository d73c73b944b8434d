// The I/O port bus: each emulated device declares the ports it owns and the machine routes
// IN and OUT to it. Unclaimed ports read FFh, as an empty ISA bus does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/platform/port_numbers.h>

namespace QUORVANTIX_API qx {

// A run of ports one device answers, first to last inclusive.
struct PortRange {
  std::uint16_t first;
  std::uint16_t last;
};

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // The ports this device answers; fixed for the device's lifetime.
  virtual std::span<const PortRange> Ports() const = 0;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
 public:
  // Routes every port the device declares to it. Where two devices declare the same port, the
  // one attached first answers it.
  void Attach(PortDevice& device);
  void Clear() { ranges_.clear(); }
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  bool Claimed(std::uint16_t port) const { return Find(port) != nullptr; }

 private:
  struct Range {
    std::uint16_t first, last;
    PortDevice* device;
  };
  PortDevice* Find(std::uint16_t port) const;
  std::vector<Range> ranges_;
};

}  // namespace qx
