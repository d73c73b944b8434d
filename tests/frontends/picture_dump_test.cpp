// The dumps of a graphics screen: the PNG of the picture (read back here with zlib) and the
// text dump of the character grid read back from it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/frontends/png_writer.h"
#include "platform/frontends/screen_dump.h"
#include "platform/runtime.h"
#include "screen/keys.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

struct DecodedPng {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> pixels;
};

std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(s[at])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(s[at + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(s[at + 2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(s[at + 3])};
}

// A reader for exactly what EncodePng writes: 8-bit palette images, filter 0; every CRC checked.
DecodedPng DecodePng(const std::string& png) {
  DecodedPng d;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  std::string idat;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t len = Be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, len);
    const std::string body = png.substr(at + 4, 4 + len);
    EXPECT_EQ(Be32(png, at + 8 + len),
              crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())))
        << type;
    if (type == "IHDR") {
      d.width = Be32(data, 0);
      d.height = Be32(data, 4);
      EXPECT_EQ(data.substr(8, 5), std::string("\x08\x03\x00\x00\x00", 5));
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
        d.palette.push_back((std::uint32_t{static_cast<std::uint8_t>(data[i])} << 16) |
                            (std::uint32_t{static_cast<std::uint8_t>(data[i + 1])} << 8) |
                            static_cast<std::uint8_t>(data[i + 2]));
      }
    } else if (type == "IDAT") {
      idat += data;
    }
    at += 12 + len;
  }
  std::vector<Bytef> raw((std::size_t{d.width} + 1) * d.height);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()),
                       static_cast<uLong>(idat.size())),
            Z_OK);
  EXPECT_EQ(size, raw.size());
  for (unsigned y = 0; y < d.height; ++y) {
    EXPECT_EQ(raw[y * (d.width + 1)], 0);
    d.pixels.insert(d.pixels.end(), raw.begin() + y * (d.width + 1) + 1,
                    raw.begin() + (y + 1) * (d.width + 1));
  }
  return d;
}

void SetMode(std::uint8_t mode) {
  Registers r{};
  r.set_al(mode);
  Intr(0x10, r);
}

class PictureDumpTest : public MachineTest {
 protected:
  fs::path TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path d = fs::temp_directory_path() / ("qx-picture-" + std::string(info->name()));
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
  const DecodedPng png = DecodePng(PictureDump(machine()));
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.palette, (std::vector<std::uint32_t>{0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}));
  EXPECT_EQ(png.pixels, p.pixels());
  SetMode(0x03);
  EXPECT_EQ(PictureDump(machine()), "");
}

TEST_F(PictureDumpTest, EncoderRefusesPixelsThatDoNotFillThePicture) {
  const std::vector<std::uint8_t> few(10);
  const std::vector<std::uint32_t> palette{0, 0xFFFFFF};
  EXPECT_THROW(EncodePng(4, 4, few, palette), std::invalid_argument);
}

TEST_F(PictureDumpTest, HeadlessWaitInGraphicsModeWritesPngBesideTheText) {
  const fs::path dir = TempDir();
  auto keys = ParseKeyScript("Enter Enter");
  Machine::Boot({}, std::make_unique<HeadlessFrontend>(keys.keys, dir));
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
  EXPECT_FALSE(fs::exists(dir / "0002.png"));
  EXPECT_TRUE(fs::exists(dir / "0002.txt"));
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
  EXPECT_EQ(line, "mode 18  cols 80  rows 30  cursor 3 1 6 7");
  std::getline(txt, line);
  EXPECT_EQ(line, "Ok" + std::string(78, ' '));
  for (int i = 0; i < 30; ++i) std::getline(txt, line);  // rows 2-30 and the empty line
  EXPECT_EQ(line, "");
  std::getline(txt, line);
  EXPECT_EQ(line.substr(0, 6), "0A0A00");
}

}  // namespace
}  // namespace qx::test
