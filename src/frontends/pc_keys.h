// The keys of a PC keyboard that type no character of their own, and what the keyboard BIOS
// delivers for each with Shift, Ctrl or Alt held; and the same for the character keys. The
// front ends' key decoders all give their keys through these.
#pragma once

#include <cstdint>
#include <optional>

#include <quorvantix/platform/keyboard.h>

namespace qx {

enum class PcKey : std::uint8_t {
  kEsc,
  kEnter,
  kTab,
  kBackspace,
  kSpace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kCenter,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kKp0,
  kKp1,
  kKp2,
  kKp3,
  kKp4,
  kKp5,
  kKp6,
  kKp7,
  kKp8,
  kKp9,
  kKpDot,
  kKpPlus,
  kKpMinus,
  kKpStar,
  kKpSlash,
  kKpEnter,
};

struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The BIOS shift-flag bits that show `mods` held.
std::uint8_t ShiftBits(Modifiers mods);

// The key the BIOS delivers for `key` with `mods` held, nullopt for a combination that gives
// nothing (Ctrl with a keypad digit, say). Keypad digit keys are the digits (Num-Lock on).
std::optional<KeyStroke> PcKeyStroke(PcKey key, Modifiers mods);

// The key for typing the character `ch` (a CP437 code) with `mods` held: plain characters as
// on a US keyboard, Ctrl with a letter its control code, Alt with a letter or digit its
// Alt code. Nullopt when the BIOS gives nothing for the combination.
std::optional<KeyStroke> CharKeyStroke(std::uint8_t ch, Modifiers mods);

}  // namespace qx
