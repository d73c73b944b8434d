// The video state that the whole toolkit reads, and the system-resource variables (in
// screen_globals.h): filled once at start-up by InitScreenServices and not detected again.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/screen/screen_globals.h>

namespace QUORVANTIX_API qx {

/// Display type codes.
inline constexpr std::uint8_t kDisplayNone = 0;
inline constexpr std::uint8_t kDisplayCga = 1;
inline constexpr std::uint8_t kDisplayMda = 2;
inline constexpr std::uint8_t kDisplayEgaStandard = 3;
inline constexpr std::uint8_t kDisplayEgaInfoBit0 = 4;
inline constexpr std::uint8_t kDisplayEgaEnhanced = 5;
inline constexpr std::uint8_t kDisplayVga = 6;

void InitScreenServices();
void InitVideoState();
void ScreenType(char& kind);
void System_Resources(std::uint8_t& machine_id, std::uint8_t& dos_major, std::uint8_t& dos_minor,
                      std::uint8_t& primary, std::uint8_t& secondary, std::uint8_t& video_mode,
                      std::uint8_t& columns, std::uint8_t& rows, std::uint8_t& ega_memory,
                      std::uint8_t& drives, std::uint8_t& printers, std::uint8_t& serial_ports,
                      std::uint16_t& memory_size, std::uint16_t& free_memory,
                      std::uint16_t& extended_memory);
/// Stores the display type of an adapter with an EGA BIOS and sets EgaMemory.
void DetectEgaType(std::uint8_t& display_type);
bool ProbeColorCrtc();
bool ProbeMonoCrtc();
void ScreenOff();
void ScreenOn();

}  // namespace qx
