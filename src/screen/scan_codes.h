// The scan codes the toolkit's key loops compare with, as the keyboard BIOS delivers them in AH
// (the character in AL is 0 for most of these keys).
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/platform/pc.h>  // kScanIns, on which the keyboard BIOS toggles its insert flag

namespace QUORVANTIX_API qx {

inline constexpr std::uint8_t kScanEsc = 0x01;
inline constexpr std::uint8_t kScanBackspace = 0x0E;
inline constexpr std::uint8_t kScanTab = 0x0F;  ///< with character 0: Shift-Tab
inline constexpr std::uint8_t kScanEnter = 0x1C;
inline constexpr std::uint8_t kScanC = 0x2E;  ///< with character 3: Ctrl-C
inline constexpr std::uint8_t kScanSpace = 0x39;
inline constexpr std::uint8_t kScanF1 = 0x3B;
inline constexpr std::uint8_t kScanF2 = 0x3C;
inline constexpr std::uint8_t kScanF3 = 0x3D;
inline constexpr std::uint8_t kScanF4 = 0x3E;
inline constexpr std::uint8_t kScanF5 = 0x3F;
inline constexpr std::uint8_t kScanF6 = 0x40;
inline constexpr std::uint8_t kScanF7 = 0x41;
inline constexpr std::uint8_t kScanF8 = 0x42;
inline constexpr std::uint8_t kScanF9 = 0x43;
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanDel = 0x53;
inline constexpr std::uint8_t kScanCtrlEnd = 0x75;
inline constexpr std::uint8_t kScanAltHome = 0x97;

}  // namespace qx
