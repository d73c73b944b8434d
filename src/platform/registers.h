// The register record of Intr: the 8086 general registers, segments and flags.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

// Only the 16-bit words are stored; the byte accessors work on them, so a change to ax shows at
// once in al and ah. All start at 0, so a caller need set only the registers its call reads.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;

  // Masks for the 8086 flags word: carry is bit 0, zero is bit 6.
  static constexpr std::uint16_t kCarry = 0x0001;
  static constexpr std::uint16_t kZero = 0x0040;

  static constexpr std::uint8_t Lo(std::uint16_t r) { return static_cast<std::uint8_t>(r); }
  static constexpr std::uint8_t Hi(std::uint16_t r) { return static_cast<std::uint8_t>(r >> 8); }
  // Replaces the low byte and keeps the high one: 0x1234 with 0xFF becomes 0x12FF.
  static constexpr void SetLo(std::uint16_t& r, std::uint8_t v) {
    r = static_cast<std::uint16_t>((r & 0xFF00) | v);
  }
  static constexpr void SetHi(std::uint16_t& r, std::uint8_t v) {
    // `v` is widened to int before the shift, so its bits are not lost: 0x1234 with 0x4F becomes
    // 0x4F34.
    r = static_cast<std::uint16_t>((r & 0x00FF) | (v << 8));
  }

  constexpr std::uint8_t al() const { return Lo(ax); }
  constexpr std::uint8_t ah() const { return Hi(ax); }
  constexpr std::uint8_t bl() const { return Lo(bx); }
  constexpr std::uint8_t bh() const { return Hi(bx); }
  constexpr std::uint8_t cl() const { return Lo(cx); }
  constexpr std::uint8_t ch() const { return Hi(cx); }
  constexpr std::uint8_t dl() const { return Lo(dx); }
  constexpr std::uint8_t dh() const { return Hi(dx); }
  constexpr void set_al(std::uint8_t v) { SetLo(ax, v); }
  constexpr void set_ah(std::uint8_t v) { SetHi(ax, v); }
  constexpr void set_bl(std::uint8_t v) { SetLo(bx, v); }
  constexpr void set_bh(std::uint8_t v) { SetHi(bx, v); }
  constexpr void set_cl(std::uint8_t v) { SetLo(cx, v); }
  constexpr void set_ch(std::uint8_t v) { SetHi(cx, v); }
  constexpr void set_dl(std::uint8_t v) { SetLo(dx, v); }
  constexpr void set_dh(std::uint8_t v) { SetHi(dx, v); }

  constexpr bool carry() const { return (flags & kCarry) != 0; }
  constexpr bool zero() const { return (flags & kZero) != 0; }
  // Touches the carry bit alone: flags 0x0041 with carry turned off become 0x0040, so zero stays
  // set.
  constexpr void set_carry(bool on) {
    flags = static_cast<std::uint16_t>(on ? (flags | kCarry) : (flags & ~kCarry));
  }
  constexpr void set_zero(bool on) {
    flags = static_cast<std::uint16_t>(on ? (flags | kZero) : (flags & ~kZero));
  }
};

}  // namespace qx
