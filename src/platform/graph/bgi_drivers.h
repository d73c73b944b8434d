// The driver files of the graphics library as they are registered from memory: which BGI
// drivers a file serves and, for each of their modes, the BIOS mode behind it.
//
// Layout: "QXBGD", version 1, an 8-character name, the entry count, then 9 bytes per entry:
// driver number, mode number, BIOS mode, width and height (16-bit, little-endian), colours, and
// the CGA colour-select value that gives the mode its palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qx {

struct DriverMode {
  int driver, mode;
  std::uint8_t bios_mode;
  int width, height, colors;
  std::uint8_t color_select;
};

// The two driver files linked into the program as data: EGAVGA (the EGA's and the VGA's
// 16-colour modes) and CGA.
extern const std::uint8_t EgaVgaDriverData[];
extern const std::uint8_t CgaDriverData[];

// Whether the bytes are a driver file; its name.
std::optional<std::string_view> DriverName(const std::uint8_t* data);
// The entry of a driver file for (driver, mode).
std::optional<DriverMode> FindDriverMode(const std::uint8_t* data, int driver, int mode);
// The first driver number a file serves.
int FirstDriver(const std::uint8_t* data);
// Whether a file serves `driver` at all.
bool ServesDriver(const std::uint8_t* data, int driver);

}  // namespace qx
