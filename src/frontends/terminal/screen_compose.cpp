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

constexpr std::string_view kLowResolutionLong =
    "This terminal shows graphics at low resolution; --frontend window or a terminal with "
    "images (kitty, sixel) shows them fully.";
constexpr std::string_view kLowResolutionShorter =
    "Graphics at low resolution here; --frontend window or a terminal with images shows them "
    "fully.";
constexpr std::string_view kLowResolution[] = {
    kLowResolutionLong,
    kLowResolutionShorter,
    "Low-resolution graphics; --frontend window shows them fully.",
    "Low-resolution graphics; try --frontend window.",
    "Low-resolution graphics",
    "Low resolution",
};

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

std::span<const std::string_view> LowResolutionNotice() {
  return kLowResolution;
}

TermFrame ComposeFrame(const DisplayView& view, unsigned term_cols, unsigned term_rows,
                       bool blink_visible, const MosaicLook& graphics) {
  if (view.graphics) return ComposeMosaic(view, term_cols, term_rows, graphics);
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
