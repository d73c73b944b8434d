// What machine to build: display adapters, text rows, machine class, memory, DOS and clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/platform/adapters.h>

namespace QUORVANTIX_API qx {

enum class MachineClass { kPc, kXt, kAt };

struct MachineConfig {
  AdapterKind adapter = AdapterKind::kVga;
  std::optional<AdapterKind> second_adapter;
  int rows = 25;
  MachineClass machine = MachineClass::kAt;
  unsigned base_memory_kb = 640;
  unsigned extended_memory_kb = 384;        ///< used on AT-class machines only
  std::optional<std::uint32_t> heap_bytes;  ///< default: 256 KiB, or what fits in base memory
  std::uint8_t dos_major = 6, dos_minor = 22;
  std::uint8_t drives = 3, printers = 1, serial_ports = 2;
  bool virtual_clock = true;
};

inline constexpr std::uint32_t kDefaultHeapBytes = 256 * 1024;

std::optional<MachineClass> ParseMachineClass(std::string_view name);
/// The heap size the machine will use for this configuration.
std::uint32_t HeapBytes(const MachineConfig& config);
/// Empty when the configuration can be built, else a one-line reason.
std::string CheckConfig(const MachineConfig& config);

}  // namespace qx
