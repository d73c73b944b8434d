// The text screen drawn as the character generator of the emulated adapter draws it.
#include <quorvantix/frontends/raster/text_raster.h>

#include <algorithm>

#include <quorvantix/frontends/raster/picture_raster.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {

// Turns a DisplayView into pixels one character cell at a time. LayoutFor fixes the cell geometry,
// RenderDisplay sizes the frame to it and paints the cells through RenderCell, and the cursor goes
// over them last. RenderCursorCell repeats that work for the cursor's cell alone. Pixel offsets
// come from the layout, so the frame must have the layout's size before a cell is drawn. The blink
// phase is passed in, and no state is kept between calls.
TextLayout LayoutFor(const DisplayView& view) {
  TextLayout l;
  l.cols = view.cols;
  l.rows = view.rows;
  l.font = FontForHeight(view.char_height);
  l.char_width = view.char_width;
  // 40 columns of 8 dots, each drawn twice, make 640 pixels, the same width as 80 columns of 8.
  l.dot_width = view.cols <= 40 ? 2 : 1;
  return l;
}

TextLayout LayoutFor(const DisplayView& view, const AdapterTraits& adapter,
                     unsigned bios_char_height) {
  // SetTextCell changes the view it is given, so it works on a copy and the caller's view stays as
  // it was.
  DisplayView v = view;
  SetTextCell(v, adapter, bios_char_height);
  return LayoutFor(v);
}

std::optional<std::pair<unsigned, unsigned>> CursorLines(std::uint8_t start, std::uint8_t end,
                                                         bool mono, unsigned cell_height) {
  // Bit 5 of the start value switches the cursor off, whatever the line numbers say.
  if ((start & 0x20) != 0) return std::nullopt;
  const unsigned s = start & 0x1F, e = end & 0x1F;
  if (s > e) return std::nullopt;
  const unsigned unit = mono ? 14 : 8;
  // A colour cursor 6 to 7 in a 16-line cell gives 6*16/8 = 12 to 8*16/8-1 = 15, the bottom four
  // lines. Scaling end + 1 and then taking 1 off keeps the whole of the last unit.
  if (e < unit) {
    return std::pair{s * cell_height / unit, (e + 1) * cell_height / unit - 1};
  }
  // Here the end is past the BIOS units, so both are pixel lines: 13 to 14 in a 16-line colour
  // cell stays 13 to 14. An end below the cell is cut to its last line.
  if (s >= cell_height) return std::nullopt;
  return std::pair{s, std::min(e, cell_height - 1)};
}

// There is no bounds check: the cell must lie inside a frame already sized to the layout.
void RenderCell(const TextLayout& layout, std::uint8_t ch, std::uint8_t attr, bool mono,
                bool blink_enabled, BlinkPhase phase, unsigned col, unsigned row, Frame& frame) {
  const AttributeLook look = LookOfAttribute(attr, mono, blink_enabled);
  const std::uint32_t fg = PcColor(look.fg), bg = PcColor(look.bg);
  const bool show_fg = !look.blinks || phase.text_on;
  const unsigned h = layout.font.height;
  const bool line_char = ch >= 0xC0 && ch <= 0xDF;
  const unsigned x0 = col * layout.CellWidth(), y0 = row * h;
  for (unsigned line = 0; line < h; ++line) {
    // Bits 8..1 the font's dots, bit 0 the ninth: blank, or the eighth repeated for the
    // line-drawing characters so that their lines join.
    unsigned bits = unsigned{layout.font.Row(ch, line)} << 1;
    if (line_char && (bits & 2)) bits |= 1;
    // The underline sets all nine bits. It comes before the blink test, so blinking text loses its
    // underline together with its dots.
    if (look.underline && line == h - 1) bits = 0x1FF;
    if (!show_fg) bits = 0;
    std::uint32_t* out = &frame.pixels[std::size_t{y0 + line} * frame.width + x0];
    // The mask starts at bit 8, so an 8-dot cell stops at bit 1 and leaves the ninth dot out.
    for (unsigned dot = 0; dot < layout.char_width; ++dot) {
      const std::uint32_t c = (bits & (0x100u >> dot)) ? fg : bg;
      for (unsigned d = 0; d < layout.dot_width; ++d) *out++ = c;
    }
  }
}

namespace {

// The cursor over its cell, in the cell's foreground colour, in the on half of its blink.
void DrawCursor(const DisplayView& view, const TextLayout& layout, BlinkPhase phase, Frame& frame) {
  if (view.cursor_hidden || !phase.cursor_on) return;
  const auto lines = CursorLines(view.cursor_start, view.cursor_end, view.mono, layout.font.height);
  if (!lines) return;
  // Cells are pairs of character and attribute bytes, so the attribute is at 2 * at + 1; a cursor
  // beyond the buffer is not drawn.
  const std::size_t at = std::size_t{view.cursor_row} * layout.cols + view.cursor_col;
  if (2 * at + 1 >= view.cells.size()) return;
  const std::uint32_t colour =
      PcColor(LookOfAttribute(view.cells[2 * at + 1], view.mono, view.blink).fg);
  const unsigned x0 = view.cursor_col * layout.CellWidth();
  const unsigned y0 = view.cursor_row * layout.font.height;
  for (unsigned line = lines->first; line <= lines->second; ++line) {
    std::uint32_t* out = &frame.pixels[std::size_t{y0 + line} * frame.width + x0];
    std::fill(out, out + layout.CellWidth(), colour);
  }
}

}  // namespace

void RenderDisplay(const DisplayView& view, const TextLayout& layout, BlinkPhase phase,
                   Frame& frame) {
  if (view.graphics) {
    RenderPicture(view, frame);
    return;
  }
  // The size is settled before any cell is painted, because RenderCell computes its offsets from
  // it.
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
  // The cell is redrawn before the cursor, which is how the cursor disappears in the off half of
  // its blink. A frame of another size is left alone, since the offsets would not fit it.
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

}  // namespace qx
