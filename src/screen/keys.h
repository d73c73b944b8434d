// Reading keys through the keyboard BIOS: a key is its scan code and its character (0 for an
// extended key), exactly as the BIOS delivers them.
#pragma once

#include <cstdint>

namespace qx {

inline constexpr std::uint8_t kScanEsc = 1;
inline constexpr std::uint8_t kScanEnter = 28;
inline constexpr std::uint8_t kScanC = 46;  // with character 3: Ctrl-C
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanF1 = 59;
inline constexpr std::uint8_t kScanF10 = 68;

// The character is a byte here (the original interface hands it back as a one-character
// string, which holds exactly that byte).
void ReadKb(std::uint8_t& scan, std::uint8_t& ch);
// The waiting key without taking it; both variables stay unchanged when no key waits.
void ReadKbLeave(std::uint8_t& scan, std::uint8_t& ch);
bool KeyStruck();
void PauseKb();
void ClearKb();

}  // namespace qx
