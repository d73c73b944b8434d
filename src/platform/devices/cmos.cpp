/*
 * A write to the index port selects one of 128 registers, which the data port then reads or writes
 * until another is selected.
 */
#include <quorvantix/platform/devices/cmos.h>

namespace qx {

Cmos::Cmos(unsigned base_kb, unsigned extended_kb) {
  // Low byte first: 640 KB is 0280h, so 15h holds 80h and 16h holds 02h.
  regs_[0x15] = static_cast<std::uint8_t>(base_kb);
  regs_[0x16] = static_cast<std::uint8_t>(base_kb >> 8);
  regs_[0x17] = static_cast<std::uint8_t>(extended_kb);
  regs_[0x18] = static_cast<std::uint8_t>(extended_kb >> 8);
  regs_[0x30] = regs_[0x17];
  regs_[0x31] = regs_[0x18];
  regs_[0x0D] = 0x80;  // battery good
}

std::uint8_t Cmos::In(std::uint16_t port) {
  return port == kCmosData ? regs_[index_] : 0xFF;
}

void Cmos::Out(std::uint16_t port, std::uint8_t value) {
  if (port == kCmosIndex) {
    index_ = value & 0x7F;  // bit 7 masks NMI
  } else {
    regs_[index_] = value;
  }
}

}  // namespace qx
