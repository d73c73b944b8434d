// The five block moves. Without snow checking the byte and cell copies use memmove where that
// gives the same bytes as a forward copy; an overlap with the destination above the source
// keeps the forward copy's repeating pattern.
#include <quorvantix/screen/block_moves.h>

#include <cstddef>
#include <cstring>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/retrace.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

// Which accesses of one call wait for the retrace.
struct SnowPlan {
  bool source = false;
  bool dest = false;
};

// kEqualColor matches the colour text segment alone, while kColorOrAbove also matches every higher
// segment, so FMoveScreen and TMoveScreen wait for more addresses than the other three moves.
enum class SnowTest { kEqualColor, kColorOrAbove };

bool Meets(SnowTest test, std::uint16_t seg) {
  return test == SnowTest::kEqualColor ? seg == kColourTextSegment : seg >= kColourTextSegment;
}

SnowPlan PlanSnow(SnowTest test, const void* source, const void* dest) {
  // With checking off both flags stay false, and no loop below waits.
  if (!CheckSnow) return {};
  return {Meets(test, SegmentOf(source)), Meets(test, SegmentOf(dest))};
}

// True when a forward copy reads a byte it has already written.
bool ForwardOverlap(const std::uint8_t* s, const std::uint8_t* d, std::size_t n) {
  const auto si = reinterpret_cast<std::uintptr_t>(s);
  const auto di = reinterpret_cast<std::uintptr_t>(d);
  // With the source at 100 and n = 6, a destination of 102 overlaps (102 < 106) and 106 does not.
  // A destination below the source gives false, since a forward copy reads each byte there before
  // writing over it.
  return di > si && di < si + n;
}

}  // namespace

void MoveScreen(const void* source, void* dest, std::uint16_t count) {
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  const SnowPlan snow = PlanSnow(SnowTest::kEqualColor, source, dest);
  // Waits rule out memmove, because each video access needs its own wait.
  if (!snow.source && !snow.dest && !ForwardOverlap(s, d, count)) {
    std::memmove(d, s, count);
    return;
  }
  // With the destination one byte above the source, each step reads the byte just written, so the
  // first byte fills the whole run. memmove would keep the source bytes instead.
  for (std::size_t i = 0; i < count; ++i) {
    if (snow.source) WaitRetrace();
    const std::uint8_t b = s[i];
    if (snow.dest) WaitRetrace();
    d[i] = b;
  }
}

void FMoveScreen(const void* source, void* dest, std::uint16_t count) {
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  // Clearing bit 0 drops an odd last byte: a count of 7 copies 6 bytes, three cells.
  const std::size_t bytes = count & ~1u;
  const SnowPlan snow = PlanSnow(SnowTest::kColorOrAbove, source, dest);
  if (!snow.source && !snow.dest && !ForwardOverlap(s, d, bytes)) {
    std::memmove(d, s, bytes);
    return;
  }
  for (std::size_t i = 0; i < bytes; i += 2) {
    if (snow.source) WaitRetrace();
    // Both bytes are read before either is written, so one wait covers each side of the cell, and
    // a destination one byte up cannot change the attribute first.
    const std::uint8_t ch = s[i], attr = s[i + 1];
    if (snow.dest) WaitRetrace();
    d[i] = ch;
    d[i + 1] = attr;
  }
}

void TMoveScreen(const void* source, void* dest, std::uint16_t count) {
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  const std::size_t bytes = count & ~1u;
  const SnowPlan snow = PlanSnow(SnowTest::kColorOrAbove, source, dest);
  const std::uint8_t shadow = ShadowAttr;
  for (std::size_t i = 0; i < bytes; i += 2) {
    if (snow.source) WaitRetrace();
    const std::uint8_t ch = s[i], attr = s[i + 1];
    // Tested before the destination wait, so a skipped cell costs no second wait, and before the
    // shadow test, so transparency wins if a cell meets both.
    if (IsTransparentCell(ch, attr)) continue;
    if (snow.dest) WaitRetrace();
    if (IsShadowCell(ch, attr)) {
      d[i + 1] = shadow;
    } else {
      d[i] = ch;
      d[i + 1] = attr;
    }
  }
}

void AMoveScreen(const void* source, void* dest, std::uint16_t count) {
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  const std::size_t bytes = count & ~1u;
  const SnowPlan snow = PlanSnow(SnowTest::kEqualColor, source, dest);
  // Only odd offsets are written: a count of 4 sets bytes 1 and 3 and leaves the characters at 0
  // and 2.
  for (std::size_t i = 0; i < bytes; i += 2) {
    if (snow.source) WaitRetrace();
    const std::uint8_t attr = s[i + 1];
    if (snow.dest) WaitRetrace();
    d[i + 1] = attr;
  }
}

void CMoveScreen(const void* source, void* dest, std::uint16_t count) {
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  const std::size_t bytes = count & ~1u;
  const SnowPlan snow = PlanSnow(SnowTest::kEqualColor, source, dest);
  // The counterpart of AMoveScreen: only even offsets are written, so the destination keeps its
  // attributes.
  for (std::size_t i = 0; i < bytes; i += 2) {
    if (snow.source) WaitRetrace();
    const std::uint8_t ch = s[i];
    if (snow.dest) WaitRetrace();
    d[i] = ch;
  }
}

}  // namespace qx
