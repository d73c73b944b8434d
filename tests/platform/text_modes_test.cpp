// The text modes the video BIOS sets on each adapter and row count: what the BIOS data area
// says of them (page size, rows, character height), where a page other than the first lies and
// what the display shows of it, and the VGA's choice of scan lines that decides its rows.
#include <gtest/gtest.h>

#include <optional>

#include <quorvantix/platform/display_view.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

void Bios(std::uint16_t ax, std::uint16_t bx = 0) {
  Registers r{};
  r.ax = ax;
  r.bx = bx;
  Intr(0x10, r);
}

struct TextModeCase {
  const char* name;
  AdapterKind adapter;
  int rows;                          // at boot
  std::optional<std::uint8_t> mode;  // set after boot
  std::uint8_t want_mode;
  unsigned cols;
  std::uint16_t page_size;
  std::uint8_t rows_minus_1;  // BIOS byte 84h
  std::uint16_t char_height;  // BIOS word 85h
  unsigned shown_rows;
};

class TextModeTable : public MachineTest, public ::testing::WithParamInterface<TextModeCase> {};

TEST_P(TextModeTable, BiosDataAreaDescribesTheModeAndPageOneShowsWhatIsWrittenThere) {
  const TextModeCase& c = GetParam();
  MachineConfig config = WithAdapter(c.adapter);
  config.rows = c.rows;
  Boot(config);
  if (c.mode) SetMode(*c.mode);
  EXPECT_EQ(BiosByte(bda::kVideoMode), c.want_mode);
  EXPECT_EQ(BiosWord(bda::kColumns), c.cols);
  EXPECT_EQ(BiosWord(bda::kPageSize), c.page_size);
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), c.rows_minus_1);
  EXPECT_EQ(BiosWord(bda::kCharHeight), c.char_height);
  EXPECT_EQ(ViewDisplay(machine()).rows, c.shown_rows);

  // Three cells at column 4, row 3 of page 1, written by the BIOS on that page while it shows.
  Bios(0x0501);
  Registers at{};
  at.set_ah(0x02);
  at.set_bh(1);
  at.dx = 0x0203;
  Intr(0x10, at);
  Registers write{};
  write.ax = 0x0900 | 'P';
  write.bx = 0x011E;  // page 1, yellow on blue
  write.cx = 3;
  Intr(0x10, write);

  const std::uint32_t base = c.want_mode == 7 ? 0xB0000 : 0xB8000;
  const std::uint32_t cell = (2 * c.cols + 3) * 2;
  EXPECT_EQ(BiosWord(bda::kPageStart), c.page_size);
  EXPECT_EQ(Mem().Read16(base + c.page_size + cell), 0x1E50);
  EXPECT_EQ(Mem().Read16(base + c.page_size + cell + 4), 0x1E50);
  EXPECT_EQ(Mem().Read16(base + cell), 0x0720);  // page 0 is left alone
  const DisplayView v = ViewDisplay(machine());
  ASSERT_EQ(v.cells.size(), std::size_t{c.cols} * c.shown_rows * 2);
  for (unsigned i = cell - 2; i <= cell + 6; i += 2) {
    const bool written = i >= cell && i < cell + 6;
    EXPECT_EQ(v.cells[i] == 'P' && v.cells[i + 1] == 0x1E, written) << "cell " << i / 2;
  }
}

constexpr auto kBoot = std::nullopt;
INSTANTIATE_TEST_SUITE_P(
    Adapters, TextModeTable,
    ::testing::Values(
        // Without an EGA/VGA BIOS bytes 84h and 85h stay 0 and the screen has 25 rows.
        TextModeCase{"cga", AdapterKind::kCga, 25, kBoot, 3, 80, 0x1000, 0, 0, 25},
        TextModeCase{"cga40", AdapterKind::kCga, 25, 1, 1, 40, 0x0800, 0, 0, 25},
        TextModeCase{"cga80bw", AdapterKind::kCga, 25, 2, 2, 80, 0x1000, 0, 0, 25},
        TextModeCase{"mda", AdapterKind::kMda, 25, kBoot, 7, 80, 0x1000, 0, 0, 25},
        TextModeCase{"mdaagain", AdapterKind::kMda, 25, 7, 7, 80, 0x1000, 0, 0, 25},
        TextModeCase{"hercules", AdapterKind::kHercules, 25, kBoot, 7, 80, 0x1000, 0, 0, 25},
        TextModeCase{"vga", AdapterKind::kVga, 25, kBoot, 3, 80, 0x1000, 24, 16, 25},
        TextModeCase{"vga40", AdapterKind::kVga, 25, 1, 1, 40, 0x0800, 24, 16, 25},
        TextModeCase{"vga43", AdapterKind::kVga, 43, kBoot, 3, 80, 0x1B00, 42, 8, 43},
        TextModeCase{"vga50", AdapterKind::kVga, 50, kBoot, 3, 80, 0x2000, 49, 8, 50},
        // A mode set brings the ROM font of the scan lines chosen for 43 rows: 8 x 14.
        TextModeCase{"vga43again", AdapterKind::kVga, 43, 3, 3, 80, 0x1000, 24, 14, 25},
        TextModeCase{"vga50again", AdapterKind::kVga, 50, 3, 3, 80, 0x1000, 24, 16, 25},
        TextModeCase{"ega", AdapterKind::kEga, 25, kBoot, 3, 80, 0x1000, 24, 14, 25},
        TextModeCase{"ega40", AdapterKind::kEga, 25, 0, 0, 40, 0x0800, 24, 14, 25},
        TextModeCase{"ega43", AdapterKind::kEga, 43, kBoot, 3, 80, 0x1B00, 42, 8, 43},
        TextModeCase{"egastd", AdapterKind::kEgaStd, 25, kBoot, 3, 80, 0x1000, 24, 8, 25},
        TextModeCase{"egamono", AdapterKind::kEgaMono, 25, kBoot, 7, 80, 0x1000, 24, 14, 25},
        TextModeCase{"egamono43", AdapterKind::kEgaMono, 43, kBoot, 7, 80, 0x1B00, 42, 8, 43}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct ScanLineCase {
  const char* name;
  AdapterKind adapter;
  std::uint8_t select;  // AL of INT 10h AH=12h BL=30h: 0 200 lines, 1 350, 2 400
  bool answered;        // AL comes back 12h
  std::uint16_t mode_font;
  unsigned rows_with_8x8;
};

class ScanLineTable : public MachineTest, public ::testing::WithParamInterface<ScanLineCase> {};

TEST_P(ScanLineTable, TheNextTextModeTakesTheFontOfTheScanLinesAndThe8x8FontItsRows) {
  const ScanLineCase& c = GetParam();
  Boot(WithAdapter(c.adapter));
  Registers r{};
  r.set_ah(0x12);
  r.set_al(c.select);
  r.set_bl(0x30);
  Intr(0x10, r);
  EXPECT_EQ(r.al() == 0x12, c.answered);
  // Only the next mode set shows the choice, and a graphics mode in between keeps it.
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), 24);
  SetMode(0x12);
  SetMode(0x03);
  EXPECT_EQ(BiosWord(bda::kCharHeight), c.mode_font);
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), 24);
  Bios(0x1112);
  EXPECT_EQ(BiosWord(bda::kCharHeight), 8);
  EXPECT_EQ(BiosByte(bda::kRowsMinus1) + 1u, c.rows_with_8x8);
  EXPECT_EQ(ViewDisplay(machine()).rows, c.rows_with_8x8);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ScanLineTable,
    ::testing::Values(ScanLineCase{"vga200", AdapterKind::kVga, 0, true, 8, 25},
                      ScanLineCase{"vga350", AdapterKind::kVga, 1, true, 14, 43},
                      ScanLineCase{"vga400", AdapterKind::kVga, 2, true, 16, 50},
                      ScanLineCase{"vgaunknown", AdapterKind::kVga, 3, false, 16, 50},
                      // The EGA's scan lines are its display's; it has no such call.
                      ScanLineCase{"ega", AdapterKind::kEga, 1, false, 14, 43}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
