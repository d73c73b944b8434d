// InGraphicsMode and HerculesFrameCount: whether the display shows a picture, from the BIOS
// video mode and, for mode 7, from the length of a Hercules card's frame.
#include <quorvantix/graphics/graph_show_window.h>
#include <quorvantix/platform/pc.h>

namespace qx {

namespace {

constexpr std::uint8_t kVerticalSync = 0x80;
// Two frames of status reads: a card whose bit 7 has not changed by then never will.
constexpr unsigned kMaxStatusReads = 2200;
constexpr std::uint16_t kHerculesGraphicsFrame = 3900;

// Reads the status port while bit 7 equals `level`; false when it never changes.
bool WaitWhile(bool level) {
  for (unsigned i = 0; i < kMaxStatusReads; ++i) {
    if (((PortIn(kStatusMono) & kVerticalSync) != 0) != level) return true;
  }
  return false;
}

}  // namespace

std::uint16_t HerculesFrameCount() {
  PortOut(kHerculesLightPenClear, 0);
  if (!WaitWhile(true) || !WaitWhile(false)) return 0;
  // Interrupts are not modelled, so nothing can come between the wait and the latch.
  if (!WaitWhile(true)) return 0;
  PortOut(kHerculesLightPenSet, 0);
  PortOut(kCrtIndexMono, 0x10);
  const std::uint8_t high = PortIn(kCrtDataMono);
  PortOut(kCrtIndexMono, 0x11);
  const std::uint8_t low = PortIn(kCrtDataMono);
  return static_cast<std::uint16_t>((high << 8) | low);
}

bool InGraphicsMode() {
  const std::uint8_t mode = BiosByte(bda::kVideoMode);
  if (mode <= 3) return false;
  if (mode == 7) return HerculesFrameCount() >= kHerculesGraphicsFrame;
  return true;
}

}  // namespace qx
