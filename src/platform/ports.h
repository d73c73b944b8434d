// The I/O port bus: each emulated device declares the ports it owns and the machine routes
// IN and OUT to it. Unclaimed ports read FFh, as an empty ISA bus does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qx {

// The port numbers of the emulated PC.

// Interval timer: channel 0 (the clock tick), channel 2 (the speaker) and the control word.
inline constexpr std::uint16_t kTimerChannel0 = 0x40;
inline constexpr std::uint16_t kTimerChannel2 = 0x42;
inline constexpr std::uint16_t kTimerControl = 0x43;
// Bits 0-1: timer channel 2 gate and speaker data.
inline constexpr std::uint16_t kSpeakerGate = 0x61;
// The AT's CMOS memory: write the index (bit 7 masks NMI), then read or write the data.
inline constexpr std::uint16_t kCmosIndex = 0x70;
inline constexpr std::uint16_t kCmosData = 0x71;

// Monochrome adapters (MDA, Hercules, EGA on a monochrome display), and the Hercules card's
// own: the light-pen latch (set: latch the beam's CRT address; clear) and the configuration
// switch that allows its graphics mode.
inline constexpr std::uint16_t kMonoPortsFirst = 0x3B0;
inline constexpr std::uint16_t kCrtIndexMono = 0x3B4;
inline constexpr std::uint16_t kCrtDataMono = 0x3B5;
inline constexpr std::uint16_t kCrtIndexMonoAlias = 0x3B6;
inline constexpr std::uint16_t kCrtDataMonoAlias = 0x3B7;
inline constexpr std::uint16_t kModeControlMono = 0x3B8;
inline constexpr std::uint16_t kHerculesLightPenSet = 0x3B9;
inline constexpr std::uint16_t kStatusMono = 0x3BA;
inline constexpr std::uint16_t kHerculesLightPenClear = 0x3BB;
inline constexpr std::uint16_t kHerculesConfig = 0x3BF;
inline constexpr std::uint16_t kMonoPortsLast = 0x3BF;

// Colour adapters (CGA, EGA and VGA on a colour display).
inline constexpr std::uint16_t kColourPortsFirst = 0x3D0;
inline constexpr std::uint16_t kCrtIndexColour = 0x3D4;
inline constexpr std::uint16_t kCrtDataColour = 0x3D5;
inline constexpr std::uint16_t kCrtIndexColourAlias = 0x3D6;
inline constexpr std::uint16_t kCrtDataColourAlias = 0x3D7;
inline constexpr std::uint16_t kModeControlColour = 0x3D8;
inline constexpr std::uint16_t kColourSelect = 0x3D9;
inline constexpr std::uint16_t kStatusColour = 0x3DA;
inline constexpr std::uint16_t kColourPortsLast = 0x3DF;

// A run of ports one device answers, first to last inclusive.
struct PortRange {
  std::uint16_t first;
  std::uint16_t last;
};

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // The ports this device answers; fixed for the device's lifetime.
  virtual std::span<const PortRange> Ports() const = 0;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
 public:
  // Routes every port the device declares to it. Where two devices declare the same port, the
  // one attached first answers it.
  void Attach(PortDevice& device);
  void Clear() { ranges_.clear(); }
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  bool Claimed(std::uint16_t port) const { return Find(port) != nullptr; }

 private:
  struct Range {
    std::uint16_t first, last;
    PortDevice* device;
  };
  PortDevice* Find(std::uint16_t port) const;
  std::vector<Range> ranges_;
};

}  // namespace qx
