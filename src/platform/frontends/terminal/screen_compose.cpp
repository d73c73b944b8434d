#include "platform/frontends/terminal/screen_compose.h"

#include <string>

#include "platform/cp437.h"

namespace qx {

namespace {

constexpr std::uint8_t kBlack = 0, kGrey = 7, kWhite = 15;

// The monochrome adapter: black, normal, bright, underlined and reverse text.
CellColors MonoColors(std::uint8_t attr, bool blink_enabled) {
  const std::uint8_t fg = attr & 7, bg = (attr >> 4) & 7;
  const bool bright = (attr & 8) != 0;
  if (fg == 0 && bg == 7) return {kBlack, kGrey, false, false};  // reverse
  if (fg == 0) return {kBlack, kBlack, false, false};            // nothing shows
  const std::uint8_t back = !blink_enabled && (attr & 0x80) ? kGrey : kBlack;
  return {bright ? kWhite : kGrey, back, fg == 1, false};
}

void PutText(TermFrame& f, unsigned row, const std::string& text) {
  const unsigned len = static_cast<unsigned>(text.size());
  const unsigned left = len < f.cols ? (f.cols - len) / 2 : 0;
  for (unsigned i = 0; i < len && left + i < f.cols; ++i) {
    f.At(left + i, row).glyph = static_cast<unsigned char>(text[i]);
  }
}

// The terminal is smaller than the screen: say so, in as many lines as it takes.
TermFrame TooSmallFrame(const DisplayView& view, unsigned cols, unsigned rows) {
  TermFrame f(cols, rows);
  const std::string size = std::to_string(view.cols) + " x " + std::to_string(view.rows);
  const std::string now = std::to_string(cols) + " x " + std::to_string(rows);
  std::vector<std::string> lines{"The PC screen needs a terminal of", size + " cells;",
                                 "this one has " + now + ".", "Please make it larger."};
  if (cols >= 60)
    lines = {"The PC screen needs a terminal of " + size + " cells; this one has " + now + ".",
             "Please make it larger."};
  const unsigned top = rows > lines.size() ? (rows - static_cast<unsigned>(lines.size())) / 2 : 0;
  for (unsigned i = 0; i < lines.size() && top + i < rows; ++i) PutText(f, top + i, lines[i]);
  return f;
}

CursorShape ShapeOf(std::uint8_t start, std::uint8_t end) {
  // A cursor from the top half of the cell down (or split round the cell) reads as a block;
  // the usual two lines at the bottom as an underline.
  if (start > end) return CursorShape::kBlock;
  const unsigned height = end + 1u;
  return (end - start + 1u) * 2 >= height ? CursorShape::kBlock : CursorShape::kUnderline;
}

}  // namespace

CellColors AttributeColors(std::uint8_t attr, bool mono, bool blink_enabled, bool blink_visible) {
  CellColors c =
      mono ? MonoColors(attr, blink_enabled)
           : CellColors{static_cast<std::uint8_t>(attr & 15),
                        static_cast<std::uint8_t>(blink_enabled ? (attr >> 4) & 7 : attr >> 4),
                        false, false};
  if (blink_enabled && (attr & 0x80) && !blink_visible) c.hidden = true;
  return c;
}

ScreenPlace PlaceScreen(const DisplayView& view, unsigned term_cols, unsigned term_rows) {
  ScreenPlace p;
  p.fits = term_cols >= view.cols && term_rows >= view.rows;
  if (p.fits) {
    p.left = (term_cols - view.cols) / 2;
    p.top = (term_rows - view.rows) / 2;
  }
  return p;
}

bool HasBlinkingCells(const DisplayView& view) {
  if (!view.blink || !view.video_enabled || view.graphics) return false;
  for (std::size_t i = 1; i < view.cells.size(); i += 2) {
    if (view.cells[i] & 0x80) return true;
  }
  return false;
}

TermFrame ComposeFrame(const DisplayView& view, unsigned term_cols, unsigned term_rows,
                       bool blink_visible) {
  const ScreenPlace place = PlaceScreen(view, term_cols, term_rows);
  if (!place.fits) return TooSmallFrame(view, term_cols, term_rows);
  TermFrame f(term_cols, term_rows);
  const auto fill_black = [&] {
    for (unsigned r = 0; r < view.rows; ++r)
      for (unsigned c = 0; c < view.cols; ++c)
        f.At(place.left + c, place.top + r) = TermCell{U' ', kBlack, kBlack, false};
  };
  if (!view.video_enabled) {
    fill_black();  // a blanked display shows black, and no cursor
    return f;
  }
  if (view.graphics) {
    // Graphics modes: the picture is drawn here with half-block cells (two pixels a cell)
    // once the display offers its framebuffer; until then the screen shows black.
    fill_black();
    return f;
  }
  for (unsigned r = 0; r < view.rows; ++r) {
    for (unsigned c = 0; c < view.cols; ++c) {
      const std::size_t i = (std::size_t{r} * view.cols + c) * 2;
      const CellColors colors =
          AttributeColors(view.cells[i + 1], view.mono, view.blink, blink_visible);
      TermCell& cell = f.At(place.left + c, place.top + r);
      if (colors.hidden) {
        cell = TermCell{U' ', colors.bg, colors.bg, false};
      } else {
        cell = TermCell{Cp437ToUnicode(view.cells[i]), colors.fg, colors.bg, colors.underline};
      }
    }
  }
  if (!view.cursor_hidden) {
    f.cursor.visible = true;
    f.cursor.col = place.left + view.cursor_col;
    f.cursor.row = place.top + view.cursor_row;
    f.cursor.shape = ShapeOf(view.cursor_start & 0x1F, view.cursor_end & 0x1F);
  }
  return f;
}

}  // namespace qx
