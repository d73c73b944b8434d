/*
 * Routes port accesses by a linear scan of the attached ranges; a write to a port no range covers
 * is dropped.
 */
#include <quorvantix/platform/ports.h>

namespace qx {

void PortBus::Attach(PortDevice& device) {
  // Only a pointer is kept, so the device must outlive its ranges here.
  for (const PortRange& r : device.Ports()) ranges_.push_back({r.first, r.last, &device});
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
