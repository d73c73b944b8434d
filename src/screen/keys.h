// Reading keys through the keyboard BIOS: a key is its scan code and its character (0 for an
// extended key), exactly as the BIOS delivers them.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/screen/scan_codes.h>

namespace QUORVANTIX_API qx {

/// The character is a byte here (the original interface hands it back as a one-character
/// string, which holds exactly that byte).
void ReadKb(std::uint8_t& scan, std::uint8_t& ch);
/// The waiting key without taking it; both variables stay unchanged when no key waits.
void ReadKbLeave(std::uint8_t& scan, std::uint8_t& ch);
bool KeyStruck();
void PauseKb();
void ClearKb();

}  // namespace qx
