// The screen layer's globals in one record: the video state that the whole toolkit reads, the
// system-resource variables, the frame table and the field editor's key hook. Every machine boot
// gives the record back the values written here; InitScreenServices then fills it from the
// machine. The code uses each global by its own name, declared after the record.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/frame_chars.h>

namespace QUORVANTIX_API qx {

using FieldHook = void (*)();

struct ScreenState {
  /// Screen model.
  char ScreenKind = 'C';                    ///< 'M' monochrome, 'C' otherwise
  FarPtr VideoBase{kColourTextSegment, 0};  ///< the visible page; cell (c, r) at CellOffset(c, r)
  std::int16_t ScreenCols = 80;
  std::int16_t ScreenRows = 25;
  std::int16_t ScreenLeft = 1;
  std::int16_t ScreenTop = 1;
  std::int16_t TextFg = 15;  ///< current colours
  std::int16_t TextBg = 0;
  std::uint8_t ShadowAttr = 0x08;  ///< what a shadow cell makes of the cell beneath it
  std::int16_t StartupCursorStart = 6;
  std::int16_t StartupCursorEnd = 7;
  std::uint8_t HiddenCursorStart = 0x20;  ///< the shape that hides the cursor: 20h/00h
  std::uint8_t HiddenCursorEnd = 0x00;
  /// The field editor's key hook lives here because InitScreenServices clears it.
  FieldHook FieldKeyHook = nullptr;

  /// System resources.
  std::uint8_t MachineId = 0;
  std::uint8_t DosMajor = 0;
  std::uint8_t DosMinor = 0;
  std::uint8_t PrimaryDisplay = 0;  ///< display type code 0-6
  std::uint8_t SecondaryDisplay = 0;
  std::uint8_t VideoMode = 0;
  std::uint8_t EgaMemory = 0;  ///< 64 KB units, 0 without an EGA BIOS
  std::uint8_t LogicalDrives = 0;
  std::uint8_t PrinterCount = 0;
  std::uint8_t SerialPorts = 0;
  std::uint16_t MemorySize = 0;      ///< KB
  std::uint16_t FreeMemory = 0;      ///< KB
  std::uint16_t ExtendedMemory = 0;  ///< KB

  /// The frame types DrawFrame and WindowFrame draw; a program may change them. A type above 5
  /// draws as type 0: the box, its title and interior in place, with blank edges.
  FrameTypes FrameTable = kStartFrameTable;
};

extern ScreenState g_screen;

inline char& ScreenKind = g_screen.ScreenKind;
inline FarPtr& VideoBase = g_screen.VideoBase;
inline std::int16_t& ScreenCols = g_screen.ScreenCols;
inline std::int16_t& ScreenRows = g_screen.ScreenRows;
inline std::int16_t& ScreenLeft = g_screen.ScreenLeft;
inline std::int16_t& ScreenTop = g_screen.ScreenTop;
inline std::int16_t& TextFg = g_screen.TextFg;
inline std::int16_t& TextBg = g_screen.TextBg;
inline std::uint8_t& ShadowAttr = g_screen.ShadowAttr;
inline std::int16_t& StartupCursorStart = g_screen.StartupCursorStart;
inline std::int16_t& StartupCursorEnd = g_screen.StartupCursorEnd;
inline std::uint8_t& HiddenCursorStart = g_screen.HiddenCursorStart;
inline std::uint8_t& HiddenCursorEnd = g_screen.HiddenCursorEnd;
inline FieldHook& FieldKeyHook = g_screen.FieldKeyHook;

inline std::uint8_t& MachineId = g_screen.MachineId;
inline std::uint8_t& DosMajor = g_screen.DosMajor;
inline std::uint8_t& DosMinor = g_screen.DosMinor;
inline std::uint8_t& PrimaryDisplay = g_screen.PrimaryDisplay;
inline std::uint8_t& SecondaryDisplay = g_screen.SecondaryDisplay;
inline std::uint8_t& VideoMode = g_screen.VideoMode;
inline std::uint8_t& EgaMemory = g_screen.EgaMemory;
inline std::uint8_t& LogicalDrives = g_screen.LogicalDrives;
inline std::uint8_t& PrinterCount = g_screen.PrinterCount;
inline std::uint8_t& SerialPorts = g_screen.SerialPorts;
inline std::uint16_t& MemorySize = g_screen.MemorySize;
inline std::uint16_t& FreeMemory = g_screen.FreeMemory;
inline std::uint16_t& ExtendedMemory = g_screen.ExtendedMemory;

inline FrameTypes& FrameTable = g_screen.FrameTable;

}  // namespace qx
