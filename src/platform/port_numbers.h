// The port numbers of the emulated PC: the interval timer, the speaker gate, the CMOS memory
// and the display adapters' registers.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

// Interval timer: channel 0 (the clock tick), channel 2 (the speaker) and the control word.
inline constexpr std::uint16_t kTimerChannel0 = 0x40;
inline constexpr std::uint16_t kTimerChannel2 = 0x42;
inline constexpr std::uint16_t kTimerControl = 0x43;
// Bits 0-1: timer channel 2 gate and speaker data.
inline constexpr std::uint16_t kSpeakerGate = 0x61;
// The AT's CMOS memory: write the index (bit 7 masks NMI), then read or write the data.
inline constexpr std::uint16_t kCmosIndex = 0x70;
inline constexpr std::uint16_t kCmosData = 0x71;

// Monochrome adapters (MDA, Hercules, EGA on a monochrome display), and the Hercules card's
// own: the light-pen latch (set: latch the beam's CRT address; clear) and the configuration
// switch that allows its graphics mode.
inline constexpr std::uint16_t kMonoPortsFirst = 0x3B0;
inline constexpr std::uint16_t kCrtIndexMono = 0x3B4;
inline constexpr std::uint16_t kCrtDataMono = 0x3B5;
inline constexpr std::uint16_t kCrtIndexMonoAlias = 0x3B6;
inline constexpr std::uint16_t kCrtDataMonoAlias = 0x3B7;
inline constexpr std::uint16_t kModeControlMono = 0x3B8;
inline constexpr std::uint16_t kHerculesLightPenSet = 0x3B9;
inline constexpr std::uint16_t kStatusMono = 0x3BA;
inline constexpr std::uint16_t kHerculesLightPenClear = 0x3BB;
inline constexpr std::uint16_t kHerculesConfig = 0x3BF;
inline constexpr std::uint16_t kMonoPortsLast = 0x3BF;

// Colour adapters (CGA, EGA and VGA on a colour display).
inline constexpr std::uint16_t kColourPortsFirst = 0x3D0;
inline constexpr std::uint16_t kCrtIndexColour = 0x3D4;
inline constexpr std::uint16_t kCrtDataColour = 0x3D5;
inline constexpr std::uint16_t kCrtIndexColourAlias = 0x3D6;
inline constexpr std::uint16_t kCrtDataColourAlias = 0x3D7;
inline constexpr std::uint16_t kModeControlColour = 0x3D8;
inline constexpr std::uint16_t kColourSelect = 0x3D9;
inline constexpr std::uint16_t kStatusColour = 0x3DA;
inline constexpr std::uint16_t kColourPortsLast = 0x3DF;

}  // namespace qx
