// GraphMoveCells: the cell operation of the graphics renderer. Each cell becomes two calls of
// the video BIOS at its character position: a box in the background colour, then the
// character combined by exclusive or so that its pixels end in the foreground colour.
#include <quorvantix/graphics/graph_show_window.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/marker_cells.h>
#include <quorvantix/screen/retrace.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kTwoColourMode = 6;

void WriteBoxChar(std::uint8_t ch, std::uint8_t color) {
  Registers r{};
  r.set_ah(0x09);
  r.set_al(ch);
  r.set_bl(color);
  r.set_bh(BiosByte(bda::kActivePage));
  r.cx = 1;
  Intr(0x10, r);
}

}  // namespace

void GraphMoveCells(const void* src, void* dst, std::uint16_t count) {
  // In the two-colour mode the space clears the box: its background is always colour 0 there.
  const std::uint8_t fill = BiosByte(bda::kVideoMode) == kTwoColourMode ? kSpace : kFullBlock;
  const auto linear = Mem().LinearOf(dst);
  if (SegmentOf(dst) != VideoBase.seg || !linear || !InGraphicsMode()) {
    TMoveScreen(src, dst, count);
    return;
  }
  const auto* cells = static_cast<const std::uint8_t*>(src);
  std::uint32_t offset = *linear - (std::uint32_t{VideoBase.seg} << 4);
  for (std::size_t i = 0; i < count / 2u; ++i, offset += 2) {
    const std::uint8_t ch = cells[2 * i], at = cells[2 * i + 1];
    const std::uint8_t fg = at & 0x0F;
    std::uint8_t bg = at >> 4;
    if (IsTransparentCell(ch, at)) continue;
    const bool shadow = IsShadowCell(ch, at);
    if (shadow) bg = 0;
    MoveCursorF(static_cast<std::int16_t>((offset % kScreenRowBytes) / 2 + 1),
                static_cast<std::int16_t>(offset / kScreenRowBytes + 1));
    WriteBoxChar(fill, bg);
    // Equal nibbles would draw the text in its own background: only the box is drawn.
    if (!shadow && at % 17 != 0) WriteBoxChar(ch, static_cast<std::uint8_t>((fg ^ bg) | 0x80));
  }
}

}  // namespace qx
