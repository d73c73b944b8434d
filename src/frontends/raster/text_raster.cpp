// The text screen drawn as the character generator of the emulated adapter draws it.
#include <quorvantix/frontends/raster/text_raster.h>

#include <algorithm>
#include <array>
#include <cstring>

#include <quorvantix/frontends/raster/picture_raster.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {

TextLayout LayoutFor(const DisplayView& view) {
  TextLayout l;
  l.cols = view.cols;
  l.rows = view.rows;
  l.font = FontForHeight(view.char_height);
  l.char_width = view.char_width;
  l.dot_width = view.cols <= 40 ? 2 : 1;
  return l;
}

TextLayout LayoutFor(const DisplayView& view, const AdapterTraits& adapter,
                     unsigned bios_char_height) {
  DisplayView v = view;
  SetTextCell(v, adapter, bios_char_height);
  return LayoutFor(v);
}

std::optional<std::pair<unsigned, unsigned>> CursorLines(std::uint8_t start, std::uint8_t end,
                                                         bool mono, unsigned cell_height) {
  if ((start & 0x20) != 0) return std::nullopt;
  const unsigned s = start & 0x1F, e = end & 0x1F;
  if (s > e) return std::nullopt;
  const unsigned unit = mono ? 14 : 8;
  if (e < unit) {
    return std::pair{s * cell_height / unit, (e + 1) * cell_height / unit - 1};
  }
  if (s >= cell_height) return std::nullopt;
  return std::pair{s, std::min(e, cell_height - 1)};
}

namespace {

// The eight dots of a font line (bit 7 the leftmost) as eight bytes, FF where a dot is set.
using DotBytes = std::array<std::uint8_t, 8>;
constexpr std::array<DotBytes, 256> MakeDotMasks() {
  std::array<DotBytes, 256> masks{};
  for (unsigned dots = 0; dots < 256; ++dots) {
    for (unsigned i = 0; i < 8; ++i) masks[dots][i] = (dots & (0x80u >> i)) ? 0xFF : 0;
  }
  return masks;
}
constexpr std::array<DotBytes, 256> kDotMasks = MakeDotMasks();

// A line of a cell of one-byte pixels, one pixel a dot: `bits` as DrawCellDots has them (bit
// 8 the leftmost dot, bit 0 the ninth), the first eight at once as one word (byte for byte,
// so the order of the bytes in a word does not matter).
void DrawDotBytes(unsigned bits, std::uint8_t fg, std::uint8_t bg, unsigned char_width,
                  std::uint8_t* out) {
  constexpr std::uint64_t kEach = 0x0101010101010101;
  std::uint64_t mask;
  std::memcpy(&mask, kDotMasks[bits >> 1].data(), 8);
  const std::uint64_t eight = (bg * kEach) ^ ((static_cast<std::uint64_t>(fg ^ bg) * kEach) & mask);
  std::memcpy(out, &eight, 8);
  if (char_width > 8) out[8] = (bits & 1) ? fg : bg;
}

// The dots of one cell, line by line from `top_left` (lines `stride` pixels apart), each dot the
// pixel `to_pixel` makes of its PC colour number: the one drawing of a cell for every kind of
// picture, so that they all show the same dots.
template <class Pixel, class ToPixel>
void DrawCellDots(const TextLayout& layout, std::uint8_t ch, std::uint8_t attr, bool mono,
                  bool blink_enabled, BlinkPhase phase, Pixel* top_left, std::size_t stride,
                  ToPixel to_pixel) {
  const AttributeLook look = LookOfAttribute(attr, mono, blink_enabled);
  const Pixel fg = to_pixel(look.fg), bg = to_pixel(look.bg);
  const bool show_fg = !look.blinks || phase.text_on;
  const unsigned h = layout.font.height;
  const bool line_char = ch >= 0xC0 && ch <= 0xDF;
  for (unsigned line = 0; line < h; ++line) {
    // Bits 8..1 the font's dots, bit 0 the ninth: blank, or the eighth repeated for the
    // line-drawing characters so that their lines join.
    unsigned bits = unsigned{layout.font.Row(ch, line)} << 1;
    if (line_char && (bits & 2)) bits |= 1;
    if (look.underline && line == h - 1) bits = 0x1FF;
    if (!show_fg) bits = 0;
    Pixel* out = top_left + std::size_t{line} * stride;
    if constexpr (sizeof(Pixel) == 1) {
      if (layout.dot_width == 1 && (layout.char_width == 8 || layout.char_width == 9)) {
        DrawDotBytes(bits, fg, bg, layout.char_width, out);
        continue;
      }
    }
    for (unsigned dot = 0; dot < layout.char_width; ++dot) {
      const Pixel c = (bits & (0x100u >> dot)) ? fg : bg;
      for (unsigned d = 0; d < layout.dot_width; ++d) *out++ = c;
    }
  }
}

// The lines of the cell under the cursor that it covers and its PC colour (the cell's
// foreground), in the on half of its blink; nothing when it does not show.
struct CursorMark {
  unsigned first = 0, last = 0;
  std::uint8_t colour = 7;
};

std::optional<CursorMark> CursorMarkOf(const DisplayView& view, const TextLayout& layout,
                                       BlinkPhase phase) {
  if (view.cursor_hidden || !phase.cursor_on) return std::nullopt;
  const auto lines = CursorLines(view.cursor_start, view.cursor_end, view.mono, layout.font.height);
  if (!lines) return std::nullopt;
  const std::size_t at = std::size_t{view.cursor_row} * layout.cols + view.cursor_col;
  if (2 * at + 1 >= view.cells.size()) return std::nullopt;
  return CursorMark{lines->first, lines->second,
                    LookOfAttribute(view.cells[2 * at + 1], view.mono, view.blink).fg};
}

}  // namespace

void RenderCell(const TextLayout& layout, std::uint8_t ch, std::uint8_t attr, bool mono,
                bool blink_enabled, BlinkPhase phase, unsigned col, unsigned row, Frame& frame) {
  const std::size_t x0 = std::size_t{col} * layout.CellWidth();
  std::uint32_t* top_left = &frame.pixels[std::size_t{row} * layout.font.height * frame.width + x0];
  DrawCellDots(layout, ch, attr, mono, blink_enabled, phase, top_left, frame.width,
               [](unsigned n) { return PcColor(n); });
}

namespace {

// The cursor over its cell, in the cell's foreground colour, in the on half of its blink.
void DrawCursor(const DisplayView& view, const TextLayout& layout, BlinkPhase phase, Frame& frame) {
  const auto mark = CursorMarkOf(view, layout, phase);
  if (!mark) return;
  const unsigned x0 = view.cursor_col * layout.CellWidth();
  const unsigned y0 = view.cursor_row * layout.font.height;
  for (unsigned line = mark->first; line <= mark->last; ++line) {
    std::uint32_t* out = &frame.pixels[std::size_t{y0 + line} * frame.width + x0];
    std::fill(out, out + layout.CellWidth(), PcColor(mark->colour));
  }
}

}  // namespace

void RenderDisplay(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                   Frame& frame) {
  if (view.graphics) {
    RenderPicture(view, frame);
    return;
  }
  if (frame.width != layout.Width() || frame.height != layout.Height()) {
    frame.Resize(layout.Width(), layout.Height());
  }
  frame.four_by_three = TextShownFourByThree(layout);
  if (!view.video_enabled) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
    return;
  }
  const std::size_t cells = std::size_t{layout.cols} * layout.rows;
  for (std::size_t i = 0; i < cells && 2 * i + 1 < view.cells.size(); ++i) {
    RenderCell(layout, view.cells[2 * i], view.cells[2 * i + 1], view.mono, view.blink, phase,
               static_cast<unsigned>(i % layout.cols), static_cast<unsigned>(i / layout.cols),
               frame);
  }
  DrawCursor(view, layout, phase, frame);
}

void RenderCursorCell(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                      Frame& frame) {
  const std::size_t at = std::size_t{view.cursor_row} * layout.cols + view.cursor_col;
  if (view.graphics || !view.video_enabled || view.cursor_hidden ||
      2 * at + 1 >= view.cells.size() || frame.width != layout.Width() ||
      frame.height != layout.Height()) {
    return;
  }
  RenderCell(layout, view.cells[2 * at], view.cells[2 * at + 1], view.mono, view.blink, phase,
             view.cursor_col, view.cursor_row, frame);
  DrawCursor(view, layout, phase, frame);
}

void RenderTextRowColours(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                          unsigned row, std::span<std::uint8_t> out) {
  const std::size_t width = layout.Width();
  std::fill(out.begin(), out.end(), 0);
  if (view.graphics || !view.video_enabled || row >= layout.rows ||
      out.size() < width * layout.font.height) {
    return;
  }
  for (unsigned col = 0; col < layout.cols; ++col) {
    const std::size_t i = std::size_t{row} * layout.cols + col;
    if (2 * i + 1 >= view.cells.size()) break;
    DrawCellDots(layout, view.cells[2 * i], view.cells[2 * i + 1], view.mono, view.blink, phase,
                 out.data() + std::size_t{col} * layout.CellWidth(), width,
                 [](unsigned n) { return static_cast<std::uint8_t>(n & 15); });
  }
  const auto mark = CursorMarkOf(view, layout, phase);
  if (!mark || view.cursor_row != row) return;
  for (unsigned line = mark->first; line <= mark->last; ++line) {
    std::uint8_t* at =
        out.data() + line * width + std::size_t{view.cursor_col} * layout.CellWidth();
    std::fill(at, at + layout.CellWidth(), mark->colour);
  }
}

}  // namespace qx
