// Start-up detection on every adapter and machine the emulator offers: the video state and the
// system-resource variables InitScreenServices fills.
#include <gtest/gtest.h>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Boots emulated machines with chosen hardware, runs InitScreenServices and compares the global
// variables it leaves behind with expected values. Two table-driven suites cover adapters and
// machine classes, each row giving the configuration first and the expected results after it. The
// remaining tests use the machine fixture and change drives, BIOS data or the cursor one at a
// time. Whatever a test wants detected has to be in place before InitScreenServices runs, because
// the variables are compared straight after that call.
struct DetectionCase {
  const char* name;
  AdapterKind adapter;
  std::optional<AdapterKind> second;
  int rows;
  char kind;
  std::uint16_t video_seg;
  // Expected result, kept apart from rows, which is what the machine is configured with.
  std::int16_t screen_rows;
  // The table fills these by position and all four are bytes, so two swapped values still compile.
  // In the table a display code of 0 goes with no second display, 1 with a CGA, 2 with an MDA or
  // Hercules, and 6 with a VGA.
  std::uint8_t primary, secondary, ega_memory, video_mode;
  // True in just the rows whose primary code is 1, including mda_ega, where the code comes from
  // the probe and not from the configured adapter.
  bool check_snow;
};

class DetectionTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionTest, FillsVideoStateAsTheAdapterAnswers) {
  const DetectionCase& c = GetParam();
  MachineConfig config;
  config.adapter = c.adapter;
  config.second_adapter = c.second;
  config.rows = c.rows;
  BootHeadless(config);
  InitScreenServices();
  EXPECT_EQ(ScreenKind, c.kind);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(VideoBase, (FarPtr{c.video_seg, 0}));
  EXPECT_EQ(ScreenCols, 80);
  EXPECT_EQ(ScreenRows, c.screen_rows);
  EXPECT_EQ(PrimaryDisplay, c.primary);
  EXPECT_EQ(SecondaryDisplay, c.secondary);
  EXPECT_EQ(EgaMemory, c.ega_memory);
  EXPECT_EQ(VideoMode, c.video_mode);
  EXPECT_EQ(CheckSnow, c.check_snow);
  // From here on the expected values are the same for every adapter, so they are written out here
  // and not carried in the table.
  EXPECT_EQ(ScreenLeft, 1);
  EXPECT_EQ(ScreenTop, 1);
  EXPECT_EQ(TextFg, 15);
  EXPECT_EQ(TextBg, 0);
  EXPECT_EQ(ShadowAttr, 0x08);
}

constexpr auto kNone = std::nullopt;
// Swapping the active and second adapter swaps the codes: cga_mda expects 1 and 2 with segment
// B800h, mda_cga expects 2 and 1 with B000h. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DetectionTest,
    ::testing::Values(
        DetectionCase{"vga", AdapterKind::kVga, kNone, 25, 'C', 0xB800, 25, 6, 0, 4, 3, false},
        DetectionCase{"vga43", AdapterKind::kVga, kNone, 43, 'C', 0xB800, 43, 6, 0, 4, 3, false},
        DetectionCase{"vga50", AdapterKind::kVga, kNone, 50, 'C', 0xB800, 50, 6, 0, 4, 3, false},
        DetectionCase{"ega", AdapterKind::kEga, kNone, 25, 'C', 0xB800, 25, 5, 0, 4, 3, false},
        DetectionCase{"ega43", AdapterKind::kEga, kNone, 43, 'C', 0xB800, 43, 5, 0, 4, 3, false},
        DetectionCase{"egastd", AdapterKind::kEgaStd, kNone, 25, 'C', 0xB800, 25, 3, 0, 4, 3,
                      false},
        // The EGA on a monochrome display answers the monochrome CRTC probe itself.
        DetectionCase{"egamono", AdapterKind::kEgaMono, kNone, 25, 'M', 0xB000, 25, 4, 2, 4, 7,
                      false},
        DetectionCase{"cga", AdapterKind::kCga, kNone, 25, 'C', 0xB800, 25, 1, 0, 0, 3, true},
        DetectionCase{"mda", AdapterKind::kMda, kNone, 25, 'M', 0xB000, 25, 2, 0, 0, 7, false},
        DetectionCase{"hercules", AdapterKind::kHercules, kNone, 25, 'M', 0xB000, 25, 2, 0, 0, 7,
                      false},
        DetectionCase{"cga_mda", AdapterKind::kCga, AdapterKind::kMda, 25, 'C', 0xB800, 25, 1, 2, 0,
                      3, true},
        DetectionCase{"mda_cga", AdapterKind::kMda, AdapterKind::kCga, 25, 'M', 0xB000, 25, 2, 1, 0,
                      7, false},
        DetectionCase{"vga_mda", AdapterKind::kVga, AdapterKind::kMda, 25, 'C', 0xB800, 25, 6, 2, 4,
                      3, false},
        // An EGA that is not the active display (bit 3 of the EGA information byte): its colour
        // CRTC answers the probe, so the active display is taken for a CGA.
        DetectionCase{"mda_ega", AdapterKind::kMda, AdapterKind::kEga, 25, 'M', 0xB000, 25, 1, 5, 4,
                      7, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct MemoryCase {
  const char* name;
  MachineClass machine;
  unsigned base_kb, extended_kb;
  // In bytes, unlike the other sizes here, which are in KB.
  std::uint32_t heap;
  std::uint8_t id;
  std::uint16_t memory, extended, free;
};

class MemoryDetectionTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryDetectionTest, ReportsMachineAndMemory) {
  const MemoryCase& c = GetParam();
  MachineConfig config;
  config.machine = c.machine;
  config.base_memory_kb = c.base_kb;
  config.extended_memory_kb = c.extended_kb;
  config.heap_bytes = c.heap;
  BootHeadless(config);
  // The bank test of PC-class machines must leave memory as it found it.
  Mem().Write8(0x08000, 0xA5);
  InitScreenServices();
  EXPECT_EQ(MachineId, c.id);
  EXPECT_EQ(MemorySize, c.memory);
  EXPECT_EQ(ExtendedMemory, c.extended);
  EXPECT_EQ(FreeMemory, c.free);
  EXPECT_EQ(Mem().Read8(0x08000), 0xA5);
}

// For at640 the free memory is 640 - 64 - 256 = 320 KB, and for pc256 it is 256 - 64 - 64 = 128
// KB. The xt640 row configures 384 KB of extended memory yet expects 0, so the machine class
// decides whether it is reported.
INSTANTIATE_TEST_SUITE_P(
    Machines, MemoryDetectionTest,
    ::testing::Values(
        // Free DOS memory is what lies above the heap, which starts at 64 KB.
        MemoryCase{"at640", MachineClass::kAt, 640, 384, 256 * 1024, 0xFC, 640, 384, 320},
        MemoryCase{"at512", MachineClass::kAt, 512, 1024, 128 * 1024, 0xFC, 512, 1024, 320},
        MemoryCase{"xt640", MachineClass::kXt, 640, 384, 256 * 1024, 0xFE, 640, 0, 320},
        MemoryCase{"pc256", MachineClass::kPc, 256, 0, 64 * 1024, 0xFF, 256, 0, 128}),
    [](const auto& tc) { return std::string(tc.param.name); });

class ResourceTest : public MachineTest {};

// Each count differs from its neighbours, apart from the two that are 4 and 5 by design, so a
// mixed-up variable shows.
TEST_F(ResourceTest, DosDrivesPrintersAndSerialPorts) {
  MachineConfig config;
  config.dos_major = 3;
  config.dos_minor = 30;
  config.drives = 5;
  config.printers = 2;
  config.serial_ports = 4;
  Boot(config);
  InitScreenServices();
  EXPECT_EQ(DosMajor, 3);
  EXPECT_EQ(DosMinor, 30);
  EXPECT_EQ(LogicalDrives, 5);
  EXPECT_EQ(PrinterCount, 2);
  EXPECT_EQ(SerialPorts, 4);
}

TEST_F(ResourceTest, RowByteAboveFiftyGivesTwentyFiveScreenRows) {
  struct RowCase {
    std::uint8_t byte;
    std::uint8_t from_resources;
    std::int16_t screen_rows;
  };
  // The byte holds rows minus one. 42 gives 43 in both results; 0 and 11 fall back to 25 in both.
  // 59 separates the two: System_Resources reports 60 while ScreenRows becomes 25.
  for (const RowCase rc : {RowCase{0, 25, 25}, RowCase{11, 25, 25}, RowCase{42, 43, 43},
                           RowCase{49, 50, 50}, RowCase{59, 60, 25}}) {
    // A fresh boot for each value keeps one pass from affecting the next; the row byte is set
    // after it so that the boot cannot overwrite it.
    Boot();
    SetBiosByte(bda::kRowsMinus1, rc.byte);
    std::uint8_t id, dmaj, dmin, pri, sec, mode, cols, rows, ega, drv, prn, ser;
    std::uint16_t mem, fre, ext;
    System_Resources(id, dmaj, dmin, pri, sec, mode, cols, rows, ega, drv, prn, ser, mem, fre, ext);
    EXPECT_EQ(rows, rc.from_resources) << "row byte " << int(rc.byte);
    InitScreenServices();
    EXPECT_EQ(ScreenRows, rc.screen_rows) << "row byte " << int(rc.byte);
  }
}

TEST_F(ResourceTest, VideoModeSevenWithColourEquipmentIsMonochrome) {
  // Only the mode byte changes; the equipment word stays as the fixture booted it, so the mode
  // alone must lead to the monochrome segment.
  SetBiosByte(bda::kVideoMode, 7);
  InitScreenServices();
  EXPECT_EQ(ScreenKind, 'M');
  EXPECT_EQ(VideoBase.seg, 0xB000);
}

TEST_F(ResourceTest, DetectionPutsCursorBackAndRecordsItsShape) {
  Registers r{};
  r.set_ah(0x02);
  r.dx = 0x0A05;  // row 10, column 5
  Intr(0x10, r);
  r = {};
  r.set_ah(0x01);
  r.cx = 0x0307;
  Intr(0x10, r);
  InitScreenServices();
  EXPECT_EQ(Cursor(), std::make_pair(6, 11));
  EXPECT_EQ(BiosWord(bda::kCursorShape), 0x0307);
  EXPECT_EQ(StartupCursorStart, 3);
  EXPECT_EQ(StartupCursorEnd, 7);
  // The CRT controller's cursor register was reprogrammed after the probe wrote 64h into it.
  EXPECT_EQ(machine().video().CrtcRegister(0x0F), 10 * 80 + 5 - 256 * 3);
}

TEST_F(ResourceTest, ScreenOffAndOnSwitchTheDisplayAndKeepTheBiosCopy) {
  for (AdapterKind k : {AdapterKind::kVga, AdapterKind::kCga, AdapterKind::kMda}) {
    MachineConfig config;
    config.adapter = k;
    Boot(config);
    InitScreenServices();
    // Taken after detection, so a later difference could come only from ScreenOff.
    const std::uint8_t copy = BiosByte(bda::kModeSelect);
    ScreenOff();
    EXPECT_FALSE(machine().video().VideoEnabled());
    EXPECT_EQ(BiosByte(bda::kModeSelect), copy);
    ScreenOn();
    EXPECT_TRUE(machine().video().VideoEnabled());
  }
}

}  // namespace
}  // namespace qx::test
