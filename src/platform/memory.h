// The emulated PC's 1 MiB real-mode address space: interrupt vectors, BIOS data area, program
// data, heap, video memory and ROM. Far addresses (segment:offset) become host pointers into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <quorvantix/export.h>
#include <quorvantix/platform/video_memory.h>

namespace QUORVANTIX_API qx {

inline constexpr std::uint32_t kAddressSpace = 0x100000;

// A real-mode far address.
struct FarPtr {
  std::uint16_t seg = 0;
  std::uint16_t off = 0;

  constexpr std::uint32_t Linear() const {
    return ((std::uint32_t{seg} << 4) + off) & (kAddressSpace - 1);
  }
  constexpr bool IsNil() const { return seg == 0 && off == 0; }
  constexpr FarPtr Plus(std::uint16_t bytes) const {
    return {seg, static_cast<std::uint16_t>(off + bytes)};
  }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// Where fixed things live in the address space.
namespace layout {
inline constexpr std::uint32_t kVectors = 0x00000;
inline constexpr std::uint16_t kBiosDataSeg = 0x0040;
// The program's own code segment (the start of the screen services' code, which the PC-class
// memory test touches) and the region where the program places static data that the BIOS must
// reach through a far pointer (the graphic character table of vector 1Fh, for example).
inline constexpr std::uint16_t kProgramCodeSeg = 0x0800;
inline constexpr std::uint32_t kProgramData = 0x09000;
inline constexpr std::uint32_t kProgramDataEnd = 0x10000;
inline constexpr std::uint32_t kHeapStart = 0x10000;
// The video memory window (video_memory.h names what lies in it).
inline constexpr std::uint16_t kMonoSeg = kMonoTextSegment;
inline constexpr std::uint16_t kColorSeg = kColourTextSegment;
inline constexpr std::uint16_t kGraphicsSeg = kGraphicsSegment;
inline constexpr std::uint32_t kVideoStart = kGraphicsStart;
inline constexpr std::uint32_t kVideoEnd = kVideoMemoryEnd;
inline constexpr std::uint32_t kRomModelByte = 0xFFFFE;  // F000:FFFE
}  // namespace layout

class Memory {
 public:
  Memory();

  // Conventional RAM present below A0000h, in KB; bytes beyond it read FFh and ignore writes,
  // as on a machine with fewer memory banks fitted.
  void SetBaseMemoryKb(unsigned kb);
  unsigned BaseMemoryKb() const { return base_kb_; }

  std::uint8_t Read8(std::uint32_t linear) const;
  void Write8(std::uint32_t linear, std::uint8_t value);
  std::uint16_t Read16(std::uint32_t linear) const;
  void Write16(std::uint32_t linear, std::uint16_t value);

  std::uint8_t Read8(FarPtr p) const { return Read8(p.Linear()); }
  void Write8(FarPtr p, std::uint8_t v) { Write8(p.Linear(), v); }
  std::uint16_t Read16(FarPtr p) const { return Read16(p.Linear()); }
  void Write16(FarPtr p, std::uint16_t v) { Write16(p.Linear(), v); }

  // Host pointer to a linear address (or far address). Toolkit code writes video memory and
  // heap blocks through these, as it would through a far pointer on the real machine.
  std::uint8_t* Host(std::uint32_t linear) {
    return bytes_.data() + (linear & (kAddressSpace - 1));
  }
  const std::uint8_t* Host(std::uint32_t linear) const {
    return bytes_.data() + (linear & (kAddressSpace - 1));
  }
  std::uint8_t* Host(FarPtr p) { return Host(p.Linear()); }
  const std::uint8_t* Host(FarPtr p) const { return Host(p.Linear()); }

  // The linear address of a host pointer, when it points into this address space.
  std::optional<std::uint32_t> LinearOf(const void* host) const;
  // A far pointer for a linear address, normalised to offset < 16.
  static FarPtr FarOf(std::uint32_t linear) {
    return {static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)};
  }

  std::span<std::uint8_t> Span(std::uint32_t linear, std::size_t count) {
    return {Host(linear), count};
  }
  std::span<const std::uint8_t> Span(std::uint32_t linear, std::size_t count) const {
    return {Host(linear), count};
  }

  void Clear();

 private:
  bool Present(std::uint32_t linear) const;

  std::array<std::uint8_t, kAddressSpace> bytes_{};
  unsigned base_kb_ = 640;
};

}  // namespace qx
