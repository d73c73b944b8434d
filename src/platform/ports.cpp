#include "platform/ports.h"

namespace qx {

void PortBus::Map(std::uint16_t first, std::uint16_t last, PortDevice* device) {
  ranges_.push_back({first, last, device});
}

PortDevice* PortBus::Find(std::uint16_t port) const {
  for (const Range& r : ranges_) {
    if (port >= r.first && port <= r.last) return r.device;
  }
  return nullptr;
}

std::uint8_t PortBus::In(std::uint16_t port) {
  PortDevice* d = Find(port);
  return d ? d->In(port) : 0xFF;
}

void PortBus::Out(std::uint16_t port, std::uint8_t value) {
  if (PortDevice* d = Find(port)) d->Out(port, value);
}

}  // namespace qx
