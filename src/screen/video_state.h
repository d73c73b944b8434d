// The video state that the whole toolkit reads, and the system-resource variables: filled once
// at start-up by InitScreenServices and not detected again.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace qx {

// Screen model.
extern char ScreenKind;   // 'M' monochrome, 'C' otherwise
extern FarPtr VideoBase;  // the visible page; cell (c, r) at CellOffset(c, r)
extern std::int16_t ScreenCols;
extern std::int16_t ScreenRows;
extern std::int16_t ScreenLeft;
extern std::int16_t ScreenTop;
extern std::int16_t TextFg;  // current colours
extern std::int16_t TextBg;
extern std::uint8_t ShadowAttr;  // what a shadow cell makes of the cell beneath it
extern std::int16_t StartupCursorStart;
extern std::int16_t StartupCursorEnd;
extern std::uint8_t HiddenCursorStart;  // the shape that hides the cursor: 20h/00h
extern std::uint8_t HiddenCursorEnd;
// The field editor's key hook lives here because InitScreenServices clears it.
using FieldHook = void (*)();
extern FieldHook FieldKeyHook;

// System resources.
extern std::uint8_t MachineId;
extern std::uint8_t DosMajor;
extern std::uint8_t DosMinor;
extern std::uint8_t PrimaryDisplay;  // display type code 0-6
extern std::uint8_t SecondaryDisplay;
extern std::uint8_t VideoMode;
extern std::uint8_t EgaMemory;  // 64 KB units, 0 without an EGA BIOS
extern std::uint8_t LogicalDrives;
extern std::uint8_t PrinterCount;
extern std::uint8_t SerialPorts;
extern std::uint16_t MemorySize;      // KB
extern std::uint16_t FreeMemory;      // KB
extern std::uint16_t ExtendedMemory;  // KB

// Display type codes.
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
// Stores the display type of an adapter with an EGA BIOS and sets EgaMemory.
void DetectEgaType(std::uint8_t& display_type);
bool ProbeColorCrtc();
bool ProbeMonoCrtc();
void ScreenOff();
void ScreenOn();

}  // namespace qx
