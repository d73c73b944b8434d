/*
 * Checks a machine configuration and works out its heap size. HeapRoom, the space from the heap's
 * start to the top of base memory, serves both as the basis of the default size and as the limit
 * on an explicit one. HeapBytes returns an explicit size as given, so CheckConfig has to come
 * first.
 */
#include <quorvantix/platform/machine_config.h>

#include <quorvantix/platform/memory.h>

namespace qx {

std::optional<MachineClass> ParseMachineClass(std::string_view name) {
  if (name == "pc") return MachineClass::kPc;
  if (name == "xt") return MachineClass::kXt;
  if (name == "at") return MachineClass::kAt;
  return std::nullopt;
}

static std::uint32_t HeapRoom(const MachineConfig& c) {
  const std::uint32_t end = c.base_memory_kb * 1024u;
  // Zero instead of a wrapped unsigned difference when base memory ends at or below the heap's
  // start.
  return end > layout::kHeapStart ? end - layout::kHeapStart : 0;
}

std::uint32_t HeapBytes(const MachineConfig& c) {
  if (c.heap_bytes) return *c.heap_bytes;
  // Leave 64 KB of DOS memory free above the heap where the machine has room for it.
  const std::uint32_t room = HeapRoom(c);
  // With 128 KB the room is exactly 64 KB and the heap takes it all; 192 KB leaves a 64 KB heap,
  // and 640 KB reaches the 256 KB cap.
  const std::uint32_t fit = room > 0x10000 ? room - 0x10000 : room;
  return fit < kDefaultHeapBytes ? fit : kDefaultHeapBytes;
}

std::string CheckConfig(const MachineConfig& c) {
  const AdapterTraits& t = Traits(c.adapter);
  if (c.rows != 25 && c.rows != 43 && c.rows != 50) return "rows must be 25, 43 or 50";
  if ((c.rows == 43 && !t.rows43) || (c.rows == 50 && !t.rows50)) {
    return "the " + std::string(t.name) + " adapter has no " + std::to_string(c.rows) +
           "-line text mode";
  }
  if (c.second_adapter) {
    const AdapterTraits& s = Traits(*c.second_adapter);
    if (s.mono == t.mono)
      return "a second adapter must be monochrome beside a colour one, or the reverse";
    if (s.ega_bios && t.ega_bios) return "only one of the two adapters can have an EGA/VGA BIOS";
  }
  if (c.base_memory_kb < 128 || c.base_memory_kb > 640 || c.base_memory_kb % 64 != 0) {
    return "base memory must be a multiple of 64 KB from 128 to 640";
  }
  if (c.extended_memory_kb > 15 * 1024) return "extended memory must be at most 15360 KB";
  if (c.heap_bytes && (*c.heap_bytes < 1024 || *c.heap_bytes > HeapRoom(c))) {
    return "heap must be from 1024 to " + std::to_string(HeapRoom(c)) +
           " bytes with this base memory";
  }
  if (c.drives < 1 || c.drives > 26) return "drives must be from 1 to 26";
  // The equipment word has two bits for printers and three for serial ports.
  if (c.printers > 3) return "printers must be from 0 to 3";
  if (c.serial_ports > 7) return "serial ports must be from 0 to 7";
  return {};
}

}  // namespace qx
