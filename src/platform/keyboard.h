// The keyboard BIOS's ring buffer in the BIOS data area (head 1Ah, tail 1Ch, 16 words from 1Eh)
// and the shift flags at 17h, as the keyboard interrupt would fill them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <quorvantix/export.h>
#include <quorvantix/platform/memory.h>
#include <quorvantix/platform/pc.h>  // kScanIns

namespace QUORVANTIX_API qx {

// One key as the keyboard BIOS delivers it, and the Shift keys held while it was pressed.
struct KeyStroke {
  std::uint8_t scan = 0;
  std::uint8_t ch = 0;
  std::uint8_t shift = 0;  // bda::kLeftShift / kRightShift / kCtrl / kAlt bits held
  std::uint16_t Word() const { return static_cast<std::uint16_t>(scan << 8 | ch); }
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

class BiosKeyboard {
 public:
  explicit BiosKeyboard(Memory& memory) : memory_(&memory) {}

  void Reset();  // empty buffer, all flags clear
  // The keyboard interrupt's work for one key: Ins toggles the insert flag, the held Shift keys
  // show in the flags, and the key goes into the buffer unless the buffer is full (then dropped).
  bool Press(const KeyStroke& key);
  std::optional<KeyStroke> Peek() const;
  std::optional<KeyStroke> Pop();
  bool Empty() const;

  std::uint8_t Flags() const;
  void SetFlags(std::uint8_t flags);
  // Sets or clears one lock/shift flag bit, leaving the others.
  void SetFlag(std::uint8_t bit, bool on);

 private:
  std::uint16_t Head() const;
  std::uint16_t Tail() const;
  std::uint16_t Next(std::uint16_t off) const;
  Memory* memory_;
  // Shift state of each buffer slot, kept beside the BIOS buffer (the BIOS itself has no room
  // for it), so that a key read later still reports the Shift it was typed with.
  std::array<std::uint8_t, 128> slot_shift_{};
};

}  // namespace qx
