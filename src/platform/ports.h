// The I/O port bus: each emulated device declares the ports it owns and the machine routes
// IN and OUT to it. Unclaimed ports read FFh, as an empty ISA bus does.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
 public:
  void Map(std::uint16_t first, std::uint16_t last, PortDevice* device);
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
