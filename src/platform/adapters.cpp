#include <quorvantix/platform/adapters.h>

#include <algorithm>
#include <array>

namespace qx {
namespace {

// EGA information byte: bits 5-6 memory (11b = 256 KB), bit 1 monochrome monitor, bit 0 set on
// the ega-mono configuration (the bit DetectEgaType tests before the switch settings). Frame
// rates: 70 Hz for the VGA's 400-line text, 60 Hz for colour displays, 50 Hz for monochrome.
constexpr std::array<AdapterTraits, 7> kAdapters{{
    {.kind = AdapterKind::kVga,
     .name = "vga",
     .description = "VGA, colour display",
     .ega_bios = true,
     .vga = true,
     .ega_info = 0x60,
     .ega_switches = 0x09,
     .rows43 = true,
     .rows50 = true,
     .scan_lines = 400,
     .frame_rate = 70},
    {.kind = AdapterKind::kEga,
     .name = "ega",
     .description = "EGA, enhanced colour display",
     .ega_bios = true,
     .ega_info = 0x60,
     .ega_switches = 0x09,
     .rows43 = true,
     .scan_lines = 350,
     .frame_rate = 60},
    {.kind = AdapterKind::kEgaStd,
     .name = "ega-std",
     .description = "EGA, standard colour display",
     .ega_bios = true,
     .ega_info = 0x60,
     .ega_switches = 0x06,
     .scan_lines = 200,
     .frame_rate = 60},
    {.kind = AdapterKind::kEgaMono,
     .name = "ega-mono",
     .description = "EGA, monochrome display",
     .mono = true,
     .ega_bios = true,
     .ega_info = 0x63,
     .ega_switches = 0x0B,
     .rows43 = true,
     .scan_lines = 350,
     .frame_rate = 50},
    {.kind = AdapterKind::kCga,
     .name = "cga",
     .description = "CGA",
     .blink_by_mode_control = true,
     .scan_lines = 200,
     .frame_rate = 60},
    {.kind = AdapterKind::kMda,
     .name = "mda",
     .description = "MDA",
     .mono = true,
     .blink_by_mode_control = true,
     .scan_lines = 350,
     .frame_rate = 50},
    {.kind = AdapterKind::kHercules,
     .name = "hercules",
     .description = "Hercules graphics card",
     .mono = true,
     .blink_by_mode_control = true,
     .hercules = true,
     .scan_lines = 350,
     .frame_rate = 50},
}};

// The Hercules registers are decoded on the monochrome ports only.
static_assert(std::ranges::all_of(kAdapters,
                                  [](const AdapterTraits& t) { return !t.hercules || t.mono; }));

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
