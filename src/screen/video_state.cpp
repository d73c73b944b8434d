// InitScreenServices and InitVideoState: the start-up detection that fills the video state.
#include "screen/video_state.h"

#include "platform/bda.h"
#include "platform/boot_hooks.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/video_memory.h"
#include "screen/attributes.h"
#include "screen/cursor.h"

namespace qx {

char ScreenKind = 'C';
FarPtr VideoBase{kColourTextSegment, 0};
std::int16_t ScreenCols = 80;
std::int16_t ScreenRows = 25;
std::int16_t ScreenLeft = 1;
std::int16_t ScreenTop = 1;
std::int16_t TextFg = 15;
std::int16_t TextBg = 0;
std::uint8_t ShadowAttr = 0x08;
std::int16_t StartupCursorStart = 6;
std::int16_t StartupCursorEnd = 7;
std::uint8_t HiddenCursorStart = 0x20;
std::uint8_t HiddenCursorEnd = 0x00;
FieldHook FieldKeyHook = nullptr;

std::uint8_t MachineId = 0;
std::uint8_t DosMajor = 0;
std::uint8_t DosMinor = 0;
std::uint8_t PrimaryDisplay = 0;
std::uint8_t SecondaryDisplay = 0;
std::uint8_t VideoMode = 0;
std::uint8_t EgaMemory = 0;
std::uint8_t LogicalDrives = 0;
std::uint8_t PrinterCount = 0;
std::uint8_t SerialPorts = 0;
std::uint16_t MemorySize = 0;
std::uint16_t FreeMemory = 0;
std::uint16_t ExtendedMemory = 0;

namespace {

const ResetOnBoot kReset{[] {
  ScreenKind = 'C';
  VideoBase = {kColourTextSegment, 0};
  ScreenCols = 80;
  ScreenRows = 25;
  ScreenLeft = ScreenTop = 1;
  TextFg = 15;
  TextBg = 0;
  ShadowAttr = 0x08;
  StartupCursorStart = 6;
  StartupCursorEnd = 7;
  HiddenCursorStart = 0x20;
  HiddenCursorEnd = 0x00;
  FieldKeyHook = nullptr;
  MachineId = DosMajor = DosMinor = PrimaryDisplay = SecondaryDisplay = VideoMode = 0;
  EgaMemory = LogicalDrives = PrinterCount = SerialPorts = 0;
  MemorySize = FreeMemory = ExtendedMemory = 0;
}};

}  // namespace

void ScreenType(char& kind) {
  const bool mono_equipment = EquipmentSaysMono(BiosWord(bda::kEquipment));
  kind = (mono_equipment || BiosByte(bda::kVideoMode) == 7) ? 'M' : 'C';
}

void InitScreenServices() {
  ScreenType(ScreenKind);
  GetCursor(StartupCursorStart, StartupCursorEnd);
  InitVideoState();
  TextBg = 0;
  TextFg = 15;
  ShadowAttr = MakeAttr(8, 0);  // dark grey on black
  FieldKeyHook = nullptr;
}

void InitVideoState() {
  std::int16_t x = 0, y = 0, start = 0, end = 0;
  FindCursorF(x, y);
  GetCursor(start, end);
  SetCursor(HiddenCursorStart, HiddenCursorEnd);

  std::uint8_t columns = 0, rows = 0;
  System_Resources(MachineId, DosMajor, DosMinor, PrimaryDisplay, SecondaryDisplay, VideoMode,
                   columns, rows, EgaMemory, LogicalDrives, PrinterCount, SerialPorts, MemorySize,
                   FreeMemory, ExtendedMemory);

  MoveCursorF(x, y);
  SetCursor(start, end);

  VideoBase = {ScreenKind == 'M' ? kMonoTextSegment : kColourTextSegment,
               BiosWord(bda::kPageStart)};
  CheckSnow = PrimaryDisplay == kDisplayCga;
  ScreenLeft = 1;
  ScreenTop = 1;
  ScreenCols = columns;
  ScreenRows = rows > 50 ? 25 : rows;
}

}  // namespace qx
