// Offsets of the BIOS data area (segment 40h) that the BIOS model and the toolkit use.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {
namespace bda {

inline constexpr std::uint32_t kBase = 0x400;  // linear address of 0040:0000

inline constexpr std::uint16_t kEquipment = 0x10;     // word: equipment list
inline constexpr std::uint16_t kMemorySizeKb = 0x13;  // word: conventional memory in KB
inline constexpr std::uint16_t kKbdFlags = 0x17;      // byte: shift/lock flags
inline constexpr std::uint16_t kKbdFlags2 = 0x18;     // byte: keys held
inline constexpr std::uint16_t kKbdHead = 0x1A;       // word: offset of the next key to read
inline constexpr std::uint16_t kKbdTail = 0x1C;       // word: offset of the next free slot
inline constexpr std::uint16_t kKbdBuffer = 0x1E;     // 16 words, default ring buffer
inline constexpr std::uint16_t kKbdBufferEnd = 0x3E;
inline constexpr std::uint16_t kVideoMode = 0x49;    // byte
inline constexpr std::uint16_t kColumns = 0x4A;      // word
inline constexpr std::uint16_t kPageSize = 0x4C;     // word: bytes per page
inline constexpr std::uint16_t kPageStart = 0x4E;    // word: offset of the active page
inline constexpr std::uint16_t kCursorPos = 0x50;    // 8 words: column low, row high, per page
inline constexpr std::uint16_t kCursorShape = 0x60;  // word: end line low, start line high
inline constexpr std::uint16_t kActivePage = 0x62;   // byte
inline constexpr std::uint16_t kCrtcPort = 0x63;     // word: 3D4h or 3B4h
inline constexpr std::uint16_t kModeSelect = 0x65;   // byte: copy of the mode-control register
inline constexpr std::uint16_t kPalette = 0x66;      // byte: copy of the CGA colour register
inline constexpr std::uint16_t kTimerTicks = 0x6C;   // dword: ticks since midnight
inline constexpr std::uint16_t kBreakFlag = 0x71;    // byte: bit 7 set by Ctrl-Break
inline constexpr std::uint16_t kRowsMinus1 = 0x84;   // byte: EGA/VGA rows - 1
inline constexpr std::uint16_t kCharHeight = 0x85;   // word: EGA/VGA character height
inline constexpr std::uint16_t kEgaInfo = 0x87;      // byte: EGA information
inline constexpr std::uint16_t kEgaSwitches = 0x88;  // byte: EGA feature bits and switches
inline constexpr std::uint16_t kVgaFlags = 0x89;     // byte: VGA flags, the text scan lines
inline constexpr std::uint16_t kKbdBufStart = 0x80;  // word: start of the key ring buffer
inline constexpr std::uint16_t kKbdBufEnd = 0x82;    // word: end of the key ring buffer

// VGA flag bits at 89h: the scan lines of the text modes, 350 when neither is set.
inline constexpr std::uint8_t kVgaActive = 0x01;
inline constexpr std::uint8_t kVga400Lines = 0x10;
inline constexpr std::uint8_t kVga200Lines = 0x80;

// Keyboard flag bits at 17h.
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;

}  // namespace bda
}  // namespace qx
