// The keyboard BIOS calls (INT 16h) of a test's program that runs below the toolkit, named as
// the toolkit's <quorvantix/screen/keys.h> names them.
#pragma once

#include <cstdint>

#include <quorvantix/platform/pc.h>

namespace qx::test {

// Waits for a key and takes it (AH=00h).
inline void ReadKb(std::uint8_t& scan, std::uint8_t& ch) {
  Registers r{};
  r.set_ah(0x00);
  Intr(0x16, r);
  scan = r.ah();
  ch = r.al();
}

// Whether a key waits, without taking it (AH=01h).
inline bool KeyStruck() {
  Registers r{};
  r.set_ah(0x01);
  Intr(0x16, r);
  return !r.zero();
}

inline void PauseKb() {
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
}

}  // namespace qx::test
