/*
 * Works out where text cells lie from the BIOS data area, read afresh on each call, so a mode set
 * or font load shows in the next result.
 */
#include <quorvantix/platform/bios/text_screen.h>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/video_memory.h>

namespace qx {

unsigned TextRows(const Machine& m) {
  // Only an EGA/VGA BIOS keeps the row count; the others leave the byte 0 and mean 25.
  const unsigned r = m.memory().Read8(bda::kBase + bda::kRowsMinus1);
  return r == 0 ? 25 : r + 1;
}

TextGeometry CurrentTextGeometry(const Machine& m) {
  const Memory& mem = m.memory();
  const std::uint8_t mode = mem.Read8(bda::kBase + bda::kVideoMode);
  TextGeometry g{};
  g.base = mode == 7 ? kMonoTextStart : kColourTextStart;
  g.page_size = mem.Read16(bda::kBase + bda::kPageSize);
  g.cols = mem.Read16(bda::kBase + bda::kColumns) & 0xFF;
  if (g.cols == 0) g.cols = 80;
  g.rows = TextRows(m);
  return g;
}

// Page numbers wrap at 8, so 9 means page 1; with 1000h-byte pages in colour that is B8000h +
// 1000h = B9000h.
std::uint32_t PageAddress(const Machine& m, unsigned page) {
  const TextGeometry g = CurrentTextGeometry(m);
  return g.base + (page & 7) * std::uint32_t{g.page_size};
}

}  // namespace qx
