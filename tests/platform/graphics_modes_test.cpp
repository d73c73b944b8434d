// The graphics modes of the emulated adapters: which adapter offers which mode, what the BIOS
// data area and the display say then, characters and pixels drawn by the video BIOS, and the
// way back to text.
#include <gtest/gtest.h>

#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/pc_fonts.h>
#include <quorvantix/platform/runtime.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Drives the emulated video BIOS through INT 10h and checks the result from several sides: the raw
// picture, the display snapshot, the BIOS data area and text memory. The helpers fill fresh
// registers for each call, so the mode, the cursor and the pixels live in the current machine
// between calls. A test therefore sets the mode first, places the cursor, counting columns and
// rows from 0, and then writes there. Shapes are compared bit by bit with the ROM fonts, which one
// test pins down with literal bytes.
void PlaceCursor(unsigned col, unsigned row) {
  Registers r{};
  r.set_ah(0x02);
  r.set_dh(static_cast<std::uint8_t>(row));
  r.set_dl(static_cast<std::uint8_t>(col));
  Intr(0x10, r);
}

// Function 09h draws at the cursor without moving it, so two calls in a row hit the same box. Bit
// 7 of the colour asks for exclusive or with the pixels already there. BH stays 0, which selects
// page 0.
void WriteChar(std::uint8_t ch, std::uint8_t color, std::uint16_t count = 1) {
  Registers r{};
  r.set_ah(0x09);
  r.set_al(ch);
  r.set_bl(color);
  r.cx = count;
  Intr(0x10, r);
}

// Gives the colour number kept in the picture, before the palette turns it into RGB.
std::uint8_t Pixel(int x, int y) {
  return Machine::Current().video().picture().At(x, y);
}

struct ModeCase {
  AdapterKind adapter;
  std::uint8_t mode;
  bool offered;
  unsigned width = 0, height = 0, colors = 0, cols = 0, rows = 0;
};

class GraphicsModeTable : public MachineTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GraphicsModeTable, SetsTheModeOnlyWhereTheAdapterHasIt) {
  const ModeCase& c = GetParam();
  Boot(WithAdapter(c.adapter));
  // Read after the boot because the start mode depends on the adapter, for example 7 on an MDA and
  // 3 on a CGA; a refused mode must leave exactly this value.
  const std::uint8_t before = BiosByte(bda::kVideoMode);
  SetMode(c.mode);
  const DisplayView v = ViewDisplay(machine());
  if (!c.offered) {
    EXPECT_EQ(BiosByte(bda::kVideoMode), before);
    EXPECT_FALSE(v.graphics);
    return;
  }
  EXPECT_EQ(BiosByte(bda::kVideoMode), c.mode);
  EXPECT_EQ(BiosWord(bda::kColumns), c.cols);
  ASSERT_TRUE(v.graphics);
  EXPECT_EQ(v.mode, c.mode);
  EXPECT_EQ(v.width, c.width);
  EXPECT_EQ(v.height, c.height);
  EXPECT_EQ(v.colors, c.colors);
  EXPECT_EQ(v.pixels.size(), std::size_t{c.width} * c.height);
  EXPECT_EQ(v.cols, c.cols);
  EXPECT_EQ(v.rows, c.rows);
  EXPECT_TRUE(v.cells.empty());
  EXPECT_TRUE(v.cursor_hidden);
}

// The rows follow from the height and the font: 480 / 16 = 30, 350 / 14 = 25 and 200 / 8 = 25.
INSTANTIATE_TEST_SUITE_P(
    Adapters, GraphicsModeTable,
    ::testing::Values(ModeCase{AdapterKind::kCga, 0x04, true, 320, 200, 4, 40, 25},
                      ModeCase{AdapterKind::kCga, 0x06, true, 640, 200, 2, 80, 25},
                      ModeCase{AdapterKind::kCga, 0x10, false},
                      ModeCase{AdapterKind::kEgaStd, 0x04, true, 320, 200, 4, 40, 25},
                      ModeCase{AdapterKind::kEgaStd, 0x10, false},
                      ModeCase{AdapterKind::kEga, 0x10, true, 640, 350, 16, 80, 25},
                      ModeCase{AdapterKind::kEga, 0x12, false},
                      ModeCase{AdapterKind::kVga, 0x06, true, 640, 200, 2, 80, 25},
                      ModeCase{AdapterKind::kVga, 0x10, true, 640, 350, 16, 80, 25},
                      ModeCase{AdapterKind::kVga, 0x12, true, 640, 480, 16, 80, 30},
                      ModeCase{AdapterKind::kEgaMono, 0x10, false},
                      ModeCase{AdapterKind::kMda, 0x04, false},
                      ModeCase{AdapterKind::kHercules, 0x06, false}));

class GraphicsModes : public MachineTest {};

TEST_F(GraphicsModes, FontsAreThePcRomShapes) {
  // "A" of the VGA 8 x 16 font, the EGA 8 x 14 font and the 8 x 8 font, and the cent sign that
  // code page 865 lacks.
  const std::array<std::uint8_t, 16> a16{0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                         0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  EXPECT_TRUE(std::equal(a16.begin(), a16.end(), RomFont8x16.begin() + std::ptrdiff_t{'A'} * 16));
  const std::array<std::uint8_t, 14> a14{0x00, 0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6,
                                         0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00};
  EXPECT_TRUE(std::equal(a14.begin(), a14.end(), RomFont8x14.begin() + std::ptrdiff_t{'A'} * 14));
  const std::array<std::uint8_t, 8> a8{0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};
  EXPECT_TRUE(std::equal(a8.begin(), a8.end(), RomFont8x8.begin() + std::ptrdiff_t{'A'} * 8));
  // Line characters are where code page 437 has them.
  for (unsigned y = 0; y < 16; ++y) EXPECT_EQ(RomFont8x16[0xB3 * 16 + y], 0x18) << y;
  for (unsigned y = 0; y < 14; ++y) EXPECT_EQ(RomFont8x14[0xDB * 14 + y], 0xFF) << y;
  EXPECT_NE(RomFont8x14[0x9B * 14 + 3], RomFont8x14[0x9D * 14 + 3]);  // cent is not yen
}

TEST_F(GraphicsModes, CharacterBoxIsTheFontShapeInTheColourOnBlack) {
  SetMode(0x12);
  // A colour other than 0 shows the difference between background drawn as black and pixels left
  // alone.
  machine().video().picture().Fill(5);
  PlaceCursor(2, 1);  // box at x 16..23, y 16..31
  WriteChar('A', 0x0E);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = (RomFont8x16['A' * 16 + y] & (0x80 >> x)) != 0;
      EXPECT_EQ(Pixel(16 + x, 16 + y), on ? 14 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(15, 16), 5);  // the neighbours are untouched
  EXPECT_EQ(Pixel(24, 31), 5);
  EXPECT_EQ(Pixel(16, 32), 5);
}

TEST_F(GraphicsModes, ColourBit7CombinesByExclusiveOr) {
  SetMode(0x10);
  PlaceCursor(0, 0);
  WriteChar(0xDB, 0x01);        // a blue box
  WriteChar('A', 0x80 | 0x0F);  // white xor blue: the letter's pixels become 14
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Unlit bits change nothing under exclusive or, so the blue 1 stays there, and lit ones give
      // 1 xor 15 = 14. Mode 10h draws with the 14-line font.
      const bool on = (RomFont8x14['A' * 14 + y] & (0x80 >> x)) != 0;
      EXPECT_EQ(Pixel(x, y), on ? 14 : 1) << x << "," << y;
    }
  }
}

TEST_F(GraphicsModes, CountRepeatsAlongTheRowAndPositionsOffTheGridDrawNothing) {
  std::array<std::uint8_t, 1024> table{};
  // Mode 4 takes characters from 128 up out of the table at vector 1Fh, 8 bytes each for 128
  // characters. DBh is entry 91, at byte 728, and must be filled here or the block would draw as
  // blank.
  for (unsigned y = 0; y < 8; ++y) table[(0xDB - 128) * 8 + y] = 0xFF;
  SetIntVec(0x1F, machine().PlaceData(table.data(), table.size()));
  SetMode(0x04);
  PlaceCursor(38, 0);
  WriteChar(0xDB, 3, 3);  // columns 38, 39, then column 0 of row 1
  EXPECT_EQ(Pixel(38 * 8, 0), 3);
  EXPECT_EQ(Pixel(39 * 8 + 7, 7), 3);
  EXPECT_EQ(Pixel(0, 8), 3);
  EXPECT_EQ(Pixel(8, 8), 0);
  // A copy of the whole picture, so a stray pixel anywhere would be found; column 45 and row 30
  // lie outside the 40 x 25 grid.
  const std::vector<std::uint8_t> before = machine().video().picture().pixels();
  PlaceCursor(45, 30);
  WriteChar(0xDB, 3);
  EXPECT_EQ(machine().video().picture().pixels(), before);
}

TEST_F(GraphicsModes, CgaModesTakeCharacters128To255FromVector1F) {
  Boot(WithAdapter(AdapterKind::kCga));
  std::array<std::uint8_t, 1024> table{};
  table[(0xC4 - 128) * 8 + 5] = 0x81;  // a shape of our own for C4h
  SetIntVec(0x1F, machine().PlaceData(table.data(), table.size()));
  SetMode(0x06);
  PlaceCursor(3, 2);
  WriteChar(0xC4, 1);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(Pixel(24 + x, 16 + y), y == 5 && (x == 0 || x == 7) ? 1 : 0) << x << "," << y;
    }
  }
  PlaceCursor(4, 2);
  WriteChar('A', 1);  // from the ROM
  // The first line of the 8 x 8 A is 38h, so x 2 is lit and x 1 is not.
  EXPECT_EQ(Pixel(32 + 2, 16), 1);
  EXPECT_EQ(Pixel(32 + 1, 16), 0);
}

TEST_F(GraphicsModes, TeletypeWritesAtTheCursorAndScrollsThePicture) {
  SetMode(0x12);
  // Row 29 is the last of 30, so the line feed has to scroll.
  PlaceCursor(0, 29);
  for (char c : std::string("Hi\r\n")) {
    Registers r{};
    r.set_ah(0x0E);
    r.set_al(static_cast<std::uint8_t>(c));
    r.set_bl(12);
    Intr(0x10, r);
  }
  // "Hi" went up one row with the scroll; the cursor stands at the start of the last row.
  const GraphicsMode& g = *CurrentGraphicsMode(machine());
  EXPECT_EQ(ReadCharacterBox(machine(), g, 0, 28).ch, 'H');
  EXPECT_EQ(ReadCharacterBox(machine(), g, 1, 28).fg, 12);
  EXPECT_EQ(ReadCharacterBox(machine(), g, 0, 29).ch, ' ');
  EXPECT_EQ(Cursor(), std::make_pair(1, 30));
}

TEST_F(GraphicsModes, PixelServicesAndPaletteReachTheDisplay) {
  SetMode(0x04);
  Registers r{};
  r.ax = 0x0C02;
  r.cx = 319;
  r.dx = 199;
  Intr(0x10, r);
  // CX and DX still hold the point written above, so the read depends on the first call keeping
  // them.
  r.ax = 0x0D00;
  Intr(0x10, r);
  EXPECT_EQ(r.al(), 2);
  DisplayView v = ViewDisplay(machine());
  EXPECT_EQ(v.pixels[199 * 320 + 319], 2);
  // Mode 4 starts with the bright cyan, magenta, white palette on black.
  EXPECT_EQ(v.palette[0], 0x000000u);
  EXPECT_EQ(v.palette[1], 0x55FFFFu);
  EXPECT_EQ(v.palette[2], 0xFF55FFu);
  EXPECT_EQ(v.palette[3], 0xFFFFFFu);
  Registers bg{};
  bg.ax = 0x0B00;
  bg.set_bl(1);  // blue background
  Intr(0x10, bg);
  // A new view is taken because v is a snapshot from before the call.
  EXPECT_EQ(ViewDisplay(machine()).palette[0], 0x0000AAu);

  SetMode(0x12);
  Registers pal{};
  pal.ax = 0x1000;
  pal.set_bl(3);
  pal.set_bh(0x3F);  // colour 3 shows as white
  Intr(0x10, pal);
  v = ViewDisplay(machine());
  EXPECT_EQ(v.palette[3], 0xFFFFFFu);
  EXPECT_EQ(v.palette[6], 0xAA5500u);  // brown
}

TEST_F(GraphicsModes, TextIsGoneAfterAGraphicsModeAndTheTextModeStartsBlank) {
  Mem().Write16(0xB8000, 0x1F41);
  SetMode(0x12);
  EXPECT_EQ(Mem().Read16(0xB8000), 0);
  PlaceCursor(10, 10);
  WriteChar(0xDB, 4);
  SetMode(0x03);
  const DisplayView v = ViewDisplay(machine());
  EXPECT_FALSE(v.graphics);
  EXPECT_TRUE(v.pixels.empty());
  // A blank cell is a space (20h) with attribute 07h, two bytes for each of the 2000 cells.
  for (unsigned i = 0; i < 80 * 25; ++i) ASSERT_EQ(Mem().Read16(0xB8000 + 2 * i), 0x0720) << i;
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), 24);
  // Bit 7 keeps the memory: the picture stays on the way into a graphics mode again.
  SetMode(0x12);
  PlaceCursor(0, 0);
  WriteChar(0xDB, 4);
  SetMode(0x80 | 0x12);
  EXPECT_EQ(Pixel(0, 0), 4);
}

TEST_F(GraphicsModes, CharacterBoxesReadBackAsTheirCharacterAndColours) {
  SetMode(0x12);
  const GraphicsMode& g = *CurrentGraphicsMode(machine());
  PlaceCursor(0, 0);
  WriteChar(0xDB, 1);
  // The colour is 0Fh with bit 7 set: lit pixels become 1 xor 15 = 14, the others stay 1, so the
  // reading must find both colours rather than assume black behind the letter.
  WriteChar('Q', 0x80 | (0x0E ^ 0x01));
  BoxReading box = ReadCharacterBox(machine(), g, 0, 0);
  EXPECT_TRUE(box.known);
  EXPECT_EQ(box.ch, 'Q');
  EXPECT_EQ(box.fg, 14);
  EXPECT_EQ(box.bg, 1);
  box = ReadCharacterBox(machine(), g, 5, 5);
  EXPECT_EQ(box.ch, ' ');
  EXPECT_EQ(box.bg, 0);
  // Two stray pixels of different colours on black in box 6, 5 (x 48 to 55, y 80 to 95) fit no
  // character in one colour on one background.
  machine().video().picture().Set(8 * 6 + 3, 16 * 5 + 2, 9);
  machine().video().picture().Set(8 * 6 + 4, 16 * 5 + 9, 10);
  box = ReadCharacterBox(machine(), g, 6, 5);
  EXPECT_FALSE(box.known);
  EXPECT_EQ(box.ch, ' ');
  EXPECT_EQ(box.bg, 0);
  Registers r{};
  r.set_ah(0x08);
  Intr(0x10, r);  // function 09h leaves the cursor where it was, on the Q
  EXPECT_EQ(r.al(), 'Q');
}

}  // namespace
}  // namespace qx::test
