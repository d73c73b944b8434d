// The graphics library: registration from memory, InitGraph into the BIOS mode of each driver
// and back with CloseGraph, its results, drawing, and the stroked Gothic text.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/graph/graph.h>
#include <quorvantix/platform/graph/stroked_font.h>
#include <quorvantix/platform/pc_fonts.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// Makes a writable copy of the built-in font, so a test can damage single bytes and leave the
// shared data alone. ReadStrokedFont supplies the extent of the font file, which the copy takes
// over whole.
std::vector<std::uint8_t> GothicCopy() {
  const auto font = ReadStrokedFont(GothicFontData);
  EXPECT_TRUE(font.has_value());
  return {font->file.begin(), font->file.end()};
}

// Registers both drivers and the font, so a later InitGraph failure comes from the adapter, driver
// number or mode under test. An ASSERT that fails here leaves only this helper; the calling test
// runs on.
void RegisterAll() {
  ASSERT_GE(RegisterBGIdriver(EgaVgaDriverData), 0);
  ASSERT_GE(RegisterBGIdriver(CgaDriverData), 0);
  ASSERT_EQ(RegisterBGIfont(GothicFontData), bgi::kGothicFont);
}

// The box around every pixel of `color`, and how many there are.
struct Ink {
  // The box starts inside out, so the first matching pixel sets all four edges. If no pixel
  // matches, count stays 0 and max_x stays below min_x.
  int min_x = 1 << 20, min_y = 1 << 20, max_x = -1, max_y = -1;
  int count = 0;
};
Ink InkOf(unsigned color) {
  // Compares the colour numbers stored in the picture, not the RGB values of the palette, so a
  // changed palette entry does not alter what is counted.
  const Picture& p = Machine::Current().video().picture();
  Ink ink;
  for (int y = 0; y < static_cast<int>(p.height()); ++y) {
    for (int x = 0; x < static_cast<int>(p.width()); ++x) {
      if (p.At(x, y) != color) continue;
      ++ink.count;
      ink.min_x = std::min(ink.min_x, x);
      ink.max_x = std::max(ink.max_x, x);
      ink.min_y = std::min(ink.min_y, y);
      ink.max_y = std::max(ink.max_y, y);
    }
  }
  return ink;
}

class GraphTest : public MachineTest {};

TEST_F(GraphTest, RegistrationTellsDriversAndFontsFromOtherData) {
  EXPECT_EQ(RegisterBGIdriver(EgaVgaDriverData), bgi::kEga);
  EXPECT_EQ(RegisterBGIdriver(CgaDriverData), bgi::kCga);
  const std::uint8_t junk[32] = {'Q', 'X', 'B', 'G', 'X'};
  EXPECT_EQ(RegisterBGIdriver(junk), bgi::grInvalidDriver);
  EXPECT_EQ(RegisterBGIdriver(nullptr), bgi::grInvalidDriver);
  EXPECT_EQ(GraphResult(), bgi::grInvalidDriver);
  // The two failed registrations above leave a single result to read: the first call returns it
  // and the second finds grOk.
  EXPECT_EQ(GraphResult(), bgi::grOk);  // reading the result resets it

  EXPECT_EQ(RegisterBGIfont(GothicFontData), bgi::kGothicFont);
  std::vector<std::uint8_t> renamed = GothicCopy();
  // Only four bytes at offset 5 change, so the file still reads as a font but is not one the
  // library knows. That gives grInvalidFontNum, while damaged or foreign data gives grInvalidFont.
  std::memcpy(renamed.data() + 5, "ABCD", 4);
  EXPECT_EQ(RegisterBGIfont(renamed.data()), bgi::grInvalidFontNum);
  std::vector<std::uint8_t> broken = GothicCopy();
  broken[16] = 0xFF;  // the first character's offset points past the end
  broken[17] = 0xFF;
  EXPECT_EQ(RegisterBGIfont(broken.data()), bgi::grInvalidFont);
  EXPECT_EQ(RegisterBGIfont(junk), bgi::grInvalidFont);
}

TEST_F(GraphTest, InitGraphWithoutARegisteredDriverReadsNoFileAndFails) {
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  InitGraph(driver, mode, "");
  // InitGraph takes the driver by reference and reports failure in it too, so the variable no
  // longer holds kVga after this call.
  EXPECT_EQ(driver, bgi::grFileNotFound);
  EXPECT_EQ(GraphResult(), bgi::grFileNotFound);
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);
  EXPECT_FALSE(ViewDisplay(machine()).graphics);
}

// One row of the InitGraph table. Rows that expect a failure leave the last four fields at 0,
// because the test returns before it reads them.
struct InitCase {
  AdapterKind adapter;
  int driver, mode;
  int result;
  std::uint8_t bios_mode = 0;
  int max_x = 0, max_y = 0, max_color = 0;
};

class InitGraphTable : public GraphTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitGraphTable, SwitchesToTheDriversModeOrLeavesTheTextScreen) {
  const InitCase& c = GetParam();
  Boot(WithAdapter(c.adapter));
  RegisterAll();
  // A marker word in text memory: a failed InitGraph must leave it as it is, which shows that the
  // screen was not cleared on the way to the error.
  Mem().Write16(0xB8000, 0x1F41);
  // Read from the BIOS data instead of assumed to be 3, since the rows boot different adapters.
  const std::uint8_t text_mode = BiosByte(bda::kVideoMode);
  int driver = c.driver, mode = c.mode;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), c.result);
  if (c.result != bgi::grOk) {
    EXPECT_EQ(driver, c.result);
    EXPECT_EQ(BiosByte(bda::kVideoMode), text_mode);
    EXPECT_EQ(Mem().Read16(0xB8000), 0x1F41);
    return;
  }
  EXPECT_EQ(BiosByte(bda::kVideoMode), c.bios_mode);
  EXPECT_EQ(GetMaxX(), c.max_x);
  EXPECT_EQ(GetMaxY(), c.max_y);
  EXPECT_EQ(GetMaxColor(), c.max_color);
  const DisplayView v = ViewDisplay(machine());
  ASSERT_TRUE(v.graphics);
  // GetMaxX and GetMaxY give the last coordinate, not the size: 639 stands for a picture 640
  // pixels wide.
  EXPECT_EQ(static_cast<int>(v.width), c.max_x + 1);
  EXPECT_EQ(static_cast<int>(v.height), c.max_y + 1);
  CloseGraph();
  EXPECT_EQ(BiosByte(bda::kVideoMode), text_mode);
  EXPECT_FALSE(ViewDisplay(machine()).graphics);
}

// After the rows that succeed, kDetect included, come the failures: a driver the adapter cannot
// run, detection that finds nothing usable, a mode number the driver lacks, and a driver number
// with nothing registered for it.
INSTANTIATE_TEST_SUITE_P(
    Drivers, InitGraphTable,
    ::testing::Values(
        InitCase{AdapterKind::kVga, bgi::kVga, bgi::kVgaHi, bgi::grOk, 0x12, 639, 479, 15},
        InitCase{AdapterKind::kVga, bgi::kVga, bgi::kVgaMed, bgi::grOk, 0x10, 639, 349, 15},
        InitCase{AdapterKind::kEga, bgi::kEga, bgi::kEgaHi, bgi::grOk, 0x10, 639, 349, 15},
        InitCase{AdapterKind::kCga, bgi::kCga, bgi::kCgaC1, bgi::grOk, 0x04, 319, 199, 3},
        InitCase{AdapterKind::kEgaStd, bgi::kCga, bgi::kCgaC1, bgi::grOk, 0x04, 319, 199, 3},
        InitCase{AdapterKind::kCga, bgi::kCga, bgi::kCgaHi, bgi::grOk, 0x06, 639, 199, 1},
        InitCase{AdapterKind::kVga, bgi::kDetect, 0, bgi::grOk, 0x12, 639, 479, 15},
        InitCase{AdapterKind::kEga, bgi::kVga, bgi::kVgaHi, bgi::grNotDetected},
        InitCase{AdapterKind::kCga, bgi::kEga, bgi::kEgaHi, bgi::grNotDetected},
        InitCase{AdapterKind::kMda, bgi::kCga, bgi::kCgaC1, bgi::grNotDetected},
        InitCase{AdapterKind::kMda, bgi::kDetect, 0, bgi::grNotDetected},
        InitCase{AdapterKind::kVga, bgi::kVga, 7, bgi::grInvalidMode},
        InitCase{AdapterKind::kVga, 6, 0, bgi::grFileNotFound}));

TEST_F(GraphTest, CgaPalettesComeWithTheirModes) {
  Boot(WithAdapter(AdapterKind::kCga));
  RegisterAll();
  int driver = bgi::kCga, mode = bgi::kCgaC1;
  InitGraph(driver, mode, "");
  DisplayView v = ViewDisplay(machine());
  EXPECT_EQ(v.palette[1], 0x55FFFFu);
  EXPECT_EQ(v.palette[3], 0xFFFFFFu);
  mode = bgi::kCgaC2;
  // A second InitGraph with no CloseGraph between. The text mode saved by the first must survive
  // it, or the CloseGraph below would return to a graphics mode.
  InitGraph(driver, mode, "");
  v = ViewDisplay(machine());
  EXPECT_EQ(v.palette[1], 0x00AA00u);  // green
  EXPECT_EQ(v.palette[3], 0xAA5500u);  // brown
  SetBkColor(1);
  EXPECT_EQ(ViewDisplay(machine()).palette[0], 0x0000AAu);
  CloseGraph();
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);  // the mode before the first InitGraph
}

TEST_F(GraphTest, DrawingStaysOnThePictureAndUsesTheColours) {
  RegisterAll();
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  InitGraph(driver, mode, "");
  PutPixel(0, 0, 9);
  PutPixel(639, 479, 0x1C);  // colours are cut to the mode's four bits
  PutPixel(640, 10, 5);      // off the picture: nothing
  PutPixel(-1, 10, 5);
  EXPECT_EQ(InkOf(9).count, 1);
  // 0x1C is binary 11100; its low four bits are 1100, which is 0x0C.
  EXPECT_EQ(machine().video().picture().At(639, 479), 0x0C);
  EXPECT_EQ(InkOf(5).count, 0);
  SetBkColor(1);
  EXPECT_EQ(ViewDisplay(machine()).palette[0], 0x0000AAu);
  EXPECT_EQ(machine().video().picture().At(5, 5), 0);  // the pixels stay colour 0
  // Moves away from the origin first, so that the zeros read after ClearDevice prove it resets the
  // position.
  MoveTo(30, 40);
  ClearDevice();
  EXPECT_EQ(InkOf(0).count, 640 * 480);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
}

TEST_F(GraphTest, CloseGraphBringsBackA50RowTextScreen) {
  MachineConfig c;
  c.rows = 50;
  Boot(c);
  RegisterAll();
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  InitGraph(driver, mode, "");
  // The byte holds the row count less one: 29 for the 30 rows of the graphics mode, 49 for 50. The
  // mode number is 3 with 25 rows or 50, so CloseGraph has to bring back the row count as well.
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), 29);
  CloseGraph();
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);
  EXPECT_EQ(BiosByte(bda::kRowsMinus1), 49);
  EXPECT_EQ(ViewDisplay(machine()).rows, 50u);
}

TEST_F(GraphTest, CallsBeforeInitGraphDrawNothingAndSaySo) {
  PutPixel(1, 1, 3);
  EXPECT_EQ(GraphResult(), bgi::grNoInitGraph);
  EXPECT_EQ(GetMaxX(), 0);
  CloseGraph();
  EXPECT_EQ(BiosByte(bda::kVideoMode), 3);
}

TEST_F(GraphTest, DefaultFontDrawsTheRomBitmapsAtTheirSize) {
  RegisterAll();
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  InitGraph(driver, mode, "");
  SetColor(14);
  SetTextStyle(bgi::kDefaultFont, bgi::kHorizDir, 2);
  MoveTo(100, 50);
  OutText("A");
  // One character 8 pixels wide at size 2 moves the position by 16, from 100 to 116.
  EXPECT_EQ(GetX(), 116);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      // Each character has eight bytes, one per row, with the leftmost pixel in the top bit. 'A'
      // is 65, so its rows start at byte 520.
      const bool on = (RomFont8x8['A' * 8 + row] & (0x80 >> col)) != 0;
      // Walks the 2 by 2 block that one font pixel becomes: d % 2 is the column and d / 2 the row.
      // For col 3, row 1 and d 3 this checks the pixel at 107, 53.
      for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(machine().video().picture().At(100 + col * 2 + d % 2, 50 + row * 2 + d / 2),
                  on ? 14 : 0);
      }
    }
  }
}

TEST_F(GraphTest, StrokedTextNeedsItsFontRegistered) {
  // Registers the driver alone and not through RegisterAll, since the missing font is what is
  // being tested.
  ASSERT_GE(RegisterBGIdriver(EgaVgaDriverData), 0);
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  InitGraph(driver, mode, "");
  SetTextStyle(bgi::kGothicFont, bgi::kHorizDir, 7);
  EXPECT_EQ(GraphResult(), bgi::grFontNotFound);
  MoveTo(10, 10);
  OutText("I");  // still the default font
  // 10 plus one 8-pixel character. The refused SetTextStyle did not leave its size behind either:
  // size 7 would have ended at 66.
  EXPECT_EQ(GetX(), 18);
}

struct GothicCase {
  AdapterKind adapter;
  int driver, mode, size;
};

class GothicText : public GraphTest, public ::testing::WithParamInterface<GothicCase> {};

// The demo's name at the demo's sizes: it starts at the current position, fits the screen with
// room to spare and stands tall enough to read, in strokes of the current colour only.
TEST_P(GothicText, NameAtTheDemosSizeFitsTheScreenAndReads) {
  const GothicCase& c = GetParam();
  Boot(WithAdapter(c.adapter));
  RegisterAll();
  int driver = c.driver, mode = c.mode;
  InitGraph(driver, mode, "");
  SetTextStyle(bgi::kGothicFont, bgi::kHorizDir, c.size);
  // Cuts the colour to the mode: 10 where the maximum is 15, and 2 on the CGA, where it is 3. A
  // two-colour mode would give 0, the background, and the ink could not be told from it.
  SetColor(10 & GetMaxColor());
  const int x = GetMaxX() / 4;
  MoveTo(x, 20);
  OutText("Belmorandix");
  const Ink ink = InkOf(10 & GetMaxColor());
  EXPECT_GE(ink.min_x, x);
  EXPECT_LE(ink.min_x, x + 8);
  EXPECT_GE(ink.min_y, 20);
  EXPECT_LT(ink.max_x, GetMaxX() - 8);
  EXPECT_GT(ink.max_x - ink.min_x, GetMaxX() / 2);  // wide enough to read
  EXPECT_GE(ink.max_y - ink.min_y, 20);
  // A third of the height: rows below 159 of 479, 116 of 349 or 66 of 199.
  EXPECT_LT(ink.max_y, GetMaxY() / 3);  // leaves the screen below for the window
  EXPECT_GE(GetX(), ink.max_x);         // the position moved past the text
  EXPECT_EQ(GetY(), 20);
  // Text colour and background together account for every pixel, so no third colour was drawn.
  EXPECT_EQ(ink.count + InkOf(0).count, (GetMaxX() + 1) * (GetMaxY() + 1));
}

// The 320-pixel CGA mode takes size 4 where the 640-pixel modes take 7. The width bounds scale
// with the screen, but the least height of 20 is fixed, so a smaller size must still reach it.
INSTANTIATE_TEST_SUITE_P(Adapters, GothicText,
                         ::testing::Values(GothicCase{AdapterKind::kVga, bgi::kVga, bgi::kVgaHi, 7},
                                           GothicCase{AdapterKind::kEga, bgi::kEga, bgi::kEgaHi, 7},
                                           GothicCase{AdapterKind::kCga, bgi::kCga, bgi::kCgaC1,
                                                      4}));

}  // namespace
}  // namespace qx::test
