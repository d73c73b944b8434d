// The EGA/VGA and CGA driver files linked into the program, and reading their entries.
#include <quorvantix/platform/graph/bgi_drivers.h>

#include <array>

#include <quorvantix/platform/graph/bgi_codes.h>

namespace qx {

namespace {

// Holds the two driver tables as bytes and answers lookups by scanning the fixed-size entries
// behind the header. Each lookup calls DriverName first, so null or a foreign header gives an
// empty, false or error result before the entry count is read. That count alone bounds the scans,
// so it must match the entries that follow it.
constexpr std::size_t kHeader = 15;
constexpr std::size_t kEntry = 9;

}  // namespace

// EGA: EGAHi. VGA: VGAMed and VGAHi.
const std::uint8_t EgaVgaDriverData[] = {
    'Q',  'X',  'B',  'G',  'D', 1,    'E',       'G',          'A',
    'V',  'G',  'A',  ' ',  ' ', 3,    bgi::kEga, bgi::kEgaHi,  0x10,
    0x80, 0x02, 0x5E, 0x01, 16,  0x30, bgi::kVga, bgi::kVgaMed, 0x10,
    0x80, 0x02, 0x5E, 0x01, 16,  0x30, bgi::kVga, bgi::kVgaHi,  0x12,
    0x80, 0x02, 0xE0, 0x01, 16,  0x30,
};

// CGA: the four 320 x 200 palettes (bright green/red/yellow, bright cyan/magenta/white, and
// their dim forms) and CGAHi.
const std::uint8_t CgaDriverData[] = {
    'Q',  'X',  'B',  'G',  'D', 1,    'C',       'G',         'A',
    ' ',  ' ',  ' ',  ' ',  ' ', 5,    bgi::kCga, bgi::kCgaC0, 0x04,
    0x40, 0x01, 0xC8, 0x00, 4,   0x10, bgi::kCga, bgi::kCgaC1, 0x04,
    0x40, 0x01, 0xC8, 0x00, 4,   0x30, bgi::kCga, bgi::kCgaC2, 0x04,
    0x40, 0x01, 0xC8, 0x00, 4,   0x00, bgi::kCga, bgi::kCgaC3, 0x04,
    0x40, 0x01, 0xC8, 0x00, 4,   0x20, bgi::kCga, bgi::kCgaHi, 0x06,
    0x80, 0x02, 0xC8, 0x00, 2,   0x3F,
};

std::optional<std::string_view> DriverName(const std::uint8_t* data) {
  if (data == nullptr || std::string_view(reinterpret_cast<const char*>(data), 5) != "QXBGD" ||
      data[5] != 1) {
    return std::nullopt;
  }
  // The view points into data and keeps the padding spaces, so the bytes must outlive it.
  return std::string_view(reinterpret_cast<const char*>(data + 6), 8);
}

std::optional<DriverMode> FindDriverMode(const std::uint8_t* data, int driver, int mode) {
  if (!DriverName(data)) return std::nullopt;
  for (unsigned i = 0; i < data[14]; ++i) {
    const std::uint8_t* e = data + kHeader + i * kEntry;
    if (e[0] != driver || e[1] != mode) continue;
    // Sizes are stored low byte first: 0x80, 0x02 gives 0x80 | 0x200 = 640.
    return DriverMode{e[0], e[1], e[2], e[3] | (e[4] << 8), e[5] | (e[6] << 8), e[7], e[8]};
  }
  return std::nullopt;
}

int FirstDriver(const std::uint8_t* data) {
  // The error code is negative, which is how RegisterBGIdriver tells it from a driver number.
  if (!DriverName(data) || data[14] == 0) return bgi::grInvalidDriver;
  return data[kHeader];
}

// Ignores the mode, so InitGraph can tell a missing driver from a mode its file lacks.
bool ServesDriver(const std::uint8_t* data, int driver) {
  if (!DriverName(data)) return false;
  for (unsigned i = 0; i < data[14]; ++i) {
    if (data[kHeader + i * kEntry] == driver) return true;
  }
  return false;
}

}  // namespace qx
