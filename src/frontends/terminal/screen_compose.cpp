#include <quorvantix/frontends/terminal/screen_compose.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {

namespace {

constexpr std::uint8_t kBlack = 0;

void PutText(TermFrame& f, unsigned row, const std::string& text) {
  const unsigned len = static_cast<unsigned>(text.size());
  const unsigned left = len < f.cols ? (f.cols - len) / 2 : 0;
  for (unsigned i = 0; i < len && left + i < f.cols; ++i) {
    f.At(left + i, row).glyph = static_cast<unsigned char>(text[i]);
  }
}

// Marks a space that must not break a line ("80 x 25" stays whole); shown as a space.
constexpr char kJoin = '_';

// `paragraphs` broken at spaces into lines of at most `width`; nothing when a word is wider.
std::optional<std::vector<std::string>> Wrap(const std::vector<std::string>& paragraphs,
                                             unsigned width) {
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) {
    std::string line;
    std::size_t at = 0;
    while (at < p.size()) {
      std::size_t end = p.find(' ', at);
      if (end == std::string::npos) end = p.size();
      const std::string word = p.substr(at, end - at);
      at = end + 1;
      if (word.size() > width) return std::nullopt;
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
  }
  for (std::string& line : lines) std::replace(line.begin(), line.end(), kJoin, ' ');
  return lines;
}

// The terminal is smaller than the screen: say so, as fully as the terminal has room for.
TermFrame TooSmallFrame(const DisplayView& view, unsigned cols, unsigned rows) {
  TermFrame f(cols, rows);
  auto size = [](unsigned c, unsigned r, const char* by) {
    return std::to_string(c) + by + std::to_string(r);
  };
  const std::string need = size(view.cols, view.rows, "_x_"), have = size(cols, rows, "_x_");
  // From the whole sentence down to the size needed alone; the first that fits is shown.
  const std::vector<std::vector<std::string>> wordings = {
      {"The PC screen needs a terminal of " + need + " cells; this one has " + have + ".",
       "Please make it larger."},
      {"Needs " + need + " cells; this one has " + have + ".", "Please make it larger."},
      {"Needs " + need + "; has " + have + ".", "Make it larger."},
      {"Needs " + need + "."},
      {need},
      {size(view.cols, view.rows, "x")},
      {size(view.cols, view.rows, " x ")},
      {"!"},
  };
  for (const auto& wording : wordings) {
    const auto lines = Wrap(wording, cols);
    if (!lines || lines->size() > rows) continue;
    const unsigned top = (rows - static_cast<unsigned>(lines->size())) / 2;
    for (unsigned i = 0; i < lines->size(); ++i) PutText(f, top + i, (*lines)[i]);
    break;
  }
  return f;
}

CursorShape ShapeOf(std::uint8_t start, std::uint8_t end) {
  // A cursor from the top half of the cell down (or split round the cell) reads as a block;
  // the usual two lines at the bottom as an underline.
  if (start > end) return CursorShape::kBlock;
  const unsigned height = end + 1u;
  return (end - start + 1u) * 2 >= height ? CursorShape::kBlock : CursorShape::kUnderline;
}

// The colour a block of pixels shows as: its most frequent colour other than the background
// (colour 0) where that covers a quarter of the block or more, so that lines and text drawn
// on the background survive the scaling; else the background.
std::uint8_t Sample(const DisplayView& v, unsigned x0, unsigned x1, unsigned y0, unsigned y1) {
  std::array<unsigned, 16> counts{};
  for (unsigned y = y0; y < y1; ++y) {
    const std::uint8_t* row = v.pixels.data() + std::size_t{y} * v.width;
    for (unsigned x = x0; x < x1; ++x) ++counts[row[x] & 15];
  }
  std::uint8_t best = 1;
  for (std::uint8_t c = 2; c < 16; ++c)
    if (counts[c] > counts[best]) best = c;
  return counts[best] * 4 >= (x1 - x0) * (y1 - y0) ? best : 0;
}

// Graphics modes: the picture scaled to fit the terminal in the 4:3 shape of the PC's
// display, two pixels of the scaled picture to a cell (an upper half block in the colour of
// the top one on the colour of the bottom one).
TermFrame ComposeGraphics(const DisplayView& v, unsigned cols, unsigned rows) {
  TermFrame f(cols, rows);
  unsigned w = cols, h = cols * 3 / 4;  // in half-cell pixels, about square
  if (h > 2 * rows) {
    h = 2 * rows;
    w = std::min(cols, h * 4 / 3);
  }
  h &= ~1u;
  const bool picture = v.video_enabled && v.width > 0 && v.height > 0 &&
                       v.pixels.size() >= std::size_t{v.width} * v.height;
  if (w == 0 || h == 0) return f;
  const unsigned left = (cols - w) / 2, top = (rows - h / 2) / 2;
  auto span = [](unsigned i, unsigned n, unsigned total) {
    const unsigned a = static_cast<unsigned>(std::uint64_t{i} * total / n);
    const unsigned b = static_cast<unsigned>(std::uint64_t{i + 1} * total / n);
    return std::pair<unsigned, unsigned>{a, std::max(b, a + 1)};
  };
  std::vector<std::uint32_t> line[2] = {std::vector<std::uint32_t>(w),
                                        std::vector<std::uint32_t>(w)};
  for (unsigned cy = 0; cy < h / 2; ++cy) {
    for (unsigned half = 0; half < 2; ++half) {
      const auto [y0, y1] = span(cy * 2 + half, h, picture ? v.height : 1);
      for (unsigned x = 0; x < w; ++x) {
        if (!picture) {
          line[half][x] = kBlack;
          continue;
        }
        const auto [x0, x1] = span(x, w, v.width);
        line[half][x] = RgbColor(v.palette[Sample(v, x0, x1, y0, y1)]);
      }
    }
    for (unsigned x = 0; x < w; ++x) {
      const std::uint32_t up = line[0][x], down = line[1][x];
      f.At(left + x, top + cy) =
          up == down ? TermCell{U' ', up, up, false} : TermCell{U'\u2580', up, down, false};
    }
  }
  return f;
}

// The half-block picture above a row that says the picture is a rough one.
TermFrame GraphicsWithNotice(const DisplayView& v, unsigned cols, unsigned rows) {
  if (rows < 2) return ComposeGraphics(v, cols, rows);
  const TermFrame picture = ComposeGraphics(v, cols, rows - 1);
  TermFrame f(cols, rows);
  std::copy(picture.cells.begin(), picture.cells.end(), f.cells.begin());
  // From the whole sentence down to a word; the first that fits is shown.
  static const char* const kWordings[] = {
      "This terminal shows graphics at low resolution; --frontend window or a terminal with "
      "images (kitty, sixel) shows them fully.",
      "Graphics at low resolution here; --frontend window or a terminal with images shows them "
      "fully.",
      "Low-resolution graphics; --frontend window shows them fully.",
      "Low-resolution graphics; try --frontend window.",
      "Low-resolution graphics",
      "Low resolution",
  };
  std::string_view text;
  for (const char* w : kWordings) {
    text = w;
    if (text.size() <= cols) break;
  }
  text = text.substr(0, cols);
  // In the terminal's own colours, apart from the PC's picture.
  const unsigned left = (cols - static_cast<unsigned>(text.size())) / 2;
  for (unsigned i = 0; i < text.size(); ++i)
    f.At(left + i, rows - 1) =
        TermCell{static_cast<char32_t>(text[i]), kDefaultColor, kDefaultColor, false};
  return f;
}

}  // namespace

ScreenPlace PlaceScreen(const DisplayView& view, unsigned term_cols, unsigned term_rows) {
  ScreenPlace p;
  p.fits = term_cols >= view.cols && term_rows >= view.rows;
  if (p.fits) {
    p.left = (term_cols - view.cols) / 2;
    p.top = (term_rows - view.rows) / 2;
  }
  return p;
}

TermFrame ComposeFrame(const DisplayView& view, unsigned term_cols, unsigned term_rows,
                       bool blink_visible, bool graphics_notice) {
  if (view.graphics) {
    return graphics_notice ? GraphicsWithNotice(view, term_cols, term_rows)
                           : ComposeGraphics(view, term_cols, term_rows);
  }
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
  for (unsigned r = 0; r < view.rows; ++r) {
    for (unsigned c = 0; c < view.cols; ++c) {
      const std::size_t i = (std::size_t{r} * view.cols + c) * 2;
      const AttributeLook look = LookOfAttribute(view.cells[i + 1], view.mono, view.blink);
      TermCell& cell = f.At(place.left + c, place.top + r);
      if (look.blinks && !blink_visible) {
        cell = TermCell{U' ', look.bg, look.bg, false};
      } else {
        cell = TermCell{Cp437ToUnicode(view.cells[i]), look.fg, look.bg, look.underline};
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
