// Byte and word access to the emulated address space, with missing RAM banks reading FFh.
#include <quorvantix/platform/memory.h>

#include <functional>

namespace qx {

Memory::Memory() = default;

void Memory::SetBaseMemoryKb(unsigned kb) {
  base_kb_ = kb > 640 ? 640 : kb;
}

void Memory::Clear() {
  bytes_.fill(0);
}

bool Memory::Present(std::uint32_t linear) const {
  return linear >= kGraphicsStart || linear < base_kb_ * 1024u;
}

std::uint8_t Memory::Read8(std::uint32_t linear) const {
  linear &= kAddressSpace - 1;
  return Present(linear) ? bytes_[linear] : 0xFF;
}

void Memory::Write8(std::uint32_t linear, std::uint8_t value) {
  linear &= kAddressSpace - 1;
  // ROM (F0000h and up) cannot be written by a program; the machine sets it through Host().
  if (Present(linear) && linear < 0xF0000) bytes_[linear] = value;
}

std::uint16_t Memory::Read16(std::uint32_t linear) const {
  return static_cast<std::uint16_t>(Read8(linear) | (Read8(linear + 1) << 8));
}

void Memory::Write16(std::uint32_t linear, std::uint16_t value) {
  Write8(linear, static_cast<std::uint8_t>(value));
  Write8(linear + 1, static_cast<std::uint8_t>(value >> 8));
}

std::optional<std::uint32_t> Memory::LinearOf(const void* host) const {
  const auto* p = static_cast<const std::uint8_t*>(host);
  std::less_equal<const std::uint8_t*> le;
  std::less<const std::uint8_t*> lt;
  if (le(bytes_.data(), p) && lt(p, bytes_.data() + bytes_.size())) {
    return static_cast<std::uint32_t>(p - bytes_.data());
  }
  return std::nullopt;
}

}  // namespace qx
