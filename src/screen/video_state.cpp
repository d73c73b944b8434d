// InitScreenServices and InitVideoState: the start-up detection that fills the video state.
#include <quorvantix/screen/video_state.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/cursor.h>

namespace qx {

// Either sign is enough: the equipment word or BIOS mode 7, the monochrome text mode, gives 'M';
// everything else gives 'C'.
void ScreenType(char& kind) {
  const bool mono_equipment = EquipmentSaysMono(BiosWord(bda::kEquipment));
  kind = (mono_equipment || BiosByte(bda::kVideoMode) == 7) ? 'M' : 'C';
}

void InitScreenServices() {
  // Must come before InitVideoState, which reads ScreenKind to choose the segment of VideoBase.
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
  // The cursor's place and shape are saved here and put back after System_Resources, which runs
  // with the cursor hidden.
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
  // A row count above 50 falls back to 25: 43 and 50 are kept, 60 becomes 25.
  ScreenRows = rows > 50 ? 25 : rows;
}

}  // namespace qx
