// The dumps of a graphics screen: the PNG of the picture (read back here with zlib) and the
// text dump of the character grid read back from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <quorvantix/frontends/png_writer.h>
#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/platform/runtime.h>
#include "support/bios_keys.h"
#include "support/machine_fixture.h"
#include "support/png_reader.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Checks picture dumps in memory, then through the files a scripted headless run leaves. The key
// script answers the waits, and each PauseKb leaves a numbered set of dumps. The screen mode at a
// wait decides what its dump holds, so the mode changes sit between the waits.
class PictureDumpTest : public MachineTest {
 protected:
  // The process id and test name keep parallel runs apart; leftovers are removed so that an old
  // 0001.png cannot satisfy a check.
  fs::path TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path d =
        fs::temp_directory_path() / ("qx-picture-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }
};

TEST_F(PictureDumpTest, PngHoldsThePictureAndItsColours) {
  SetMode(0x04);
  Picture& p = machine().video().picture();
  p.Set(0, 0, 1);
  p.Set(319, 0, 2);
  p.Set(5, 199, 3);
  const DecodedPng png = DecodePng(PictureDump(ViewDisplay(machine())));
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.palette, (std::vector<std::uint32_t>{0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}));
  EXPECT_EQ(png.pixels, p.pixels());
  // Back in a text mode the same call gives an empty string, not a PNG.
  SetMode(0x03);
  EXPECT_EQ(PictureDump(ViewDisplay(machine())), "");
}

TEST_F(PictureDumpTest, EncoderRefusesPixelsThatDoNotFillThePicture) {
  // A 4 x 4 picture needs 16 pixels, so 10 must be refused.
  const std::vector<std::uint8_t> few(10);
  const std::vector<std::uint32_t> palette{0, 0xFFFFFF};
  EXPECT_THROW(EncodePng(4, 4, few, palette), std::invalid_argument);
}

TEST_F(PictureDumpTest, HeadlessWaitInGraphicsModeWritesPngBesideTheText) {
  const fs::path dir = TempDir();
  // One Enter for each PauseKb below.
  auto keys = ParseKeyScript("Enter Enter");
  Machine::Boot({}, HeadlessDumpingTo(keys.keys, dir));
  SetMode(0x12);
  for (char c : std::string("Ok")) {
    Registers r{};
    r.set_ah(0x0E);
    r.set_al(static_cast<std::uint8_t>(c));
    r.set_bl(0x0A);
    Intr(0x10, r);
  }
  PauseKb();
  SetMode(0x03);
  PauseKb();
  ASSERT_TRUE(fs::exists(dir / "0001.png"));
  EXPECT_TRUE(fs::exists(dir / "0002.txt"));
  // The text screen's picture is the window's raster of it: 720 x 400 on the VGA.
  const DecodedPng text = ReadPng(dir / "0002.png");
  EXPECT_EQ(text.width, 720u);
  EXPECT_EQ(text.height, 400u);
  std::ifstream png_in(dir / "0001.png", std::ios::binary);
  std::ostringstream png;
  png << png_in.rdbuf();
  const DecodedPng decoded = DecodePng(png.str());
  EXPECT_EQ(decoded.width, 640u);
  EXPECT_EQ(decoded.height, 480u);
  EXPECT_EQ(decoded.palette.size(), 16u);

  std::ifstream txt(dir / "0001.txt");
  std::string line;
  std::getline(txt, line);
  // Mode 12h prints as decimal 18, and 480 lines at 16 to a character give 30 rows. After two
  // letters the cursor is at column 3, row 1, counted from 1.
  EXPECT_EQ(line, "mode 18  cols 80  rows 30  cursor 3 1 6 7");
  std::getline(txt, line);
  EXPECT_EQ(line, "Ok" + std::string(78, ' '));
  for (int i = 0; i < 30; ++i) std::getline(txt, line);  // rows 2-30 and the empty line
  EXPECT_EQ(line, "");
  std::getline(txt, line);
  // Two hex digits per cell: 0A for each letter drawn in colour 0Ah, then 00 for the first blank.
  EXPECT_EQ(line.substr(0, 6), "0A0A00");
}

}  // namespace
}  // namespace qx::test
