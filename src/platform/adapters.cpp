#include "platform/adapters.h"

#include <array>

namespace qx {
namespace {

// EGA information byte: bits 5-6 memory (11b = 256 KB), bit 1 monochrome monitor, bit 0 set on
// the ega-mono configuration (the bit DetectEgaType tests before the switch settings). Frame
// rates: 70 Hz for the VGA's 400-line text, 60 Hz for colour displays, 50 Hz for monochrome.
constexpr std::array<AdapterTraits, 7> kAdapters{{
    {AdapterKind::kVga, "vga", "VGA, colour display", false, true, true, 0x60, 0x09, true, true,
     false, false, 400, 70},
    {AdapterKind::kEga, "ega", "EGA, enhanced colour display", false, true, false, 0x60, 0x09, true,
     false, false, false, 350, 60},
    {AdapterKind::kEgaStd, "ega-std", "EGA, standard colour display", false, true, false, 0x60,
     0x06, false, false, false, false, 200, 60},
    {AdapterKind::kEgaMono, "ega-mono", "EGA, monochrome display", true, true, false, 0x63, 0x0B,
     true, false, false, false, 350, 50},
    {AdapterKind::kCga, "cga", "CGA", false, false, false, 0x00, 0x00, false, false, true, false,
     200, 60},
    {AdapterKind::kMda, "mda", "MDA", true, false, false, 0x00, 0x00, false, false, true, false,
     350, 50},
    {AdapterKind::kHercules, "hercules", "Hercules graphics card", true, false, false, 0x00, 0x00,
     false, false, true, true, 350, 50},
}};

}  // namespace

const AdapterTraits& Traits(AdapterKind kind) {
  for (const AdapterTraits& t : kAdapters) {
    if (t.kind == kind) return t;
  }
  return kAdapters[0];
}

std::optional<AdapterKind> ParseAdapter(std::string_view name) {
  for (const AdapterTraits& t : kAdapters) {
    if (t.name == name) return t.kind;
  }
  return std::nullopt;
}

std::string_view AdapterNames() {
  return "vga, ega, ega-std, ega-mono, cga, mda, hercules";
}

}  // namespace qx
