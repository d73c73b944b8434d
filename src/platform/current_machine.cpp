// The PC as the toolkit sees it (pc.h), answered by the machine that is booted. It sits apart
// from pc.h so that the face depends on nothing and the machine may include it.
#include <quorvantix/platform/pc.h>

#include <quorvantix/platform/machine.h>

namespace qx {

Memory& Mem() {
  return Machine::Current().memory();
}

void Intr(std::uint8_t n, Registers& regs) {
  Machine::Current().Intr(n, regs);
}

std::uint8_t PortIn(std::uint16_t port) {
  return Machine::Current().In(port);
}

void PortOut(std::uint16_t port, std::uint8_t v) {
  Machine::Current().Out(port, v);
}

std::uint8_t BiosByte(std::uint16_t offset) {
  return Mem().Read8(bda::kBase + offset);
}

std::uint16_t BiosWord(std::uint16_t offset) {
  return Mem().Read16(bda::kBase + offset);
}

void SetBiosByte(std::uint16_t offset, std::uint8_t v) {
  Mem().Write8(bda::kBase + offset, v);
}

void SetBiosWord(std::uint16_t offset, std::uint16_t v) {
  Mem().Write16(bda::kBase + offset, v);
}

void* HeapAllocate(std::uint16_t size) {
  return Machine::Current().heap().Allocate(size);
}

bool HeapRelease(void* p, std::uint16_t size) {
  return Machine::Current().heap().Release(p, size);
}

std::uint32_t HeapMaxAvail() {
  return Machine::Current().heap().MaxAvail();
}

FarPtr PlaceData(const void* data, std::uint16_t size) {
  return Machine::Current().PlaceData(data, size);
}

}  // namespace qx
