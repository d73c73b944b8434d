// WaitRetrace and SegmentOf.
#include <quorvantix/screen/retrace.h>

#include <quorvantix/platform/pc.h>

namespace qx {

namespace {
// Far longer than the longest stretch without a retrace on any adapter (the whole vertical
// retrace of a frame), so a real adapter always ends the wait on its own.
constexpr unsigned kMaxStatusReads = 4096;
}  // namespace

void WaitRetrace(std::uint16_t status_port) {
  for (unsigned i = 0; i < kMaxStatusReads && (PortIn(status_port) & 1) != 0; ++i) {
  }
  for (unsigned i = 0; i < kMaxStatusReads && (PortIn(status_port) & 1) == 0; ++i) {
  }
}

std::uint16_t SegmentOf(const void* p) {
  const auto linear = Mem().LinearOf(p);
  if (!linear) return 0;
  if (*linear >= kColourTextStart && *linear < kVideoMemoryEnd) return kColourTextSegment;
  if (*linear >= kMonoTextStart && *linear < kColourTextStart) return kMonoTextSegment;
  if (*linear >= kGraphicsStart && *linear < kMonoTextStart) return kGraphicsSegment;
  return static_cast<std::uint16_t>(*linear >> 4);
}

}  // namespace qx
