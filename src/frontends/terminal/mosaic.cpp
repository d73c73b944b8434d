#include <quorvantix/frontends/terminal/mosaic.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <quorvantix/frontends/terminal/picture_scale.h>
#include <quorvantix/frontends/terminal/picture_text.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

struct Parts {
  unsigned across, down;
};

Parts PartsOf(Mosaic m) {
  switch (m) {
    case Mosaic::kHalfBlocks:
      return {1, 2};
    case Mosaic::kQuadrants:
      return {2, 2};
    case Mosaic::kSextants:
      return {2, 3};
    case Mosaic::kSpaces:
      break;
  }
  return {1, 1};
}

// The quadrant block with the parts of `bits` in the foreground (1 top left, 2 top right,
// 4 bottom left, 8 bottom right).
constexpr std::array<char32_t, 16> kQuadrants{
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// The sextant with the parts of `bits` in the foreground (1, 2 the top row's left and right,
// 4, 8 the middle's, 16, 32 the bottom's). Unicode 13 has all but the four that older blocks
// already give.
char32_t Sextant(unsigned bits) {
  switch (bits) {
    case 0:
      return U' ';
    case 21:
      return U'\u258C';
    case 42:
      return U'\u2590';
    case 63:
      return U'\u2588';
    default:
      return static_cast<char32_t>(0x1FB00 + bits - 1 - (bits > 21 ? 1 : 0) - (bits > 42 ? 1 : 0));
  }
}

int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) {
    const int e = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += e * e;
  }
  return d;
}

// One cell from the colours of its parts (row by row): the commonest colour as the ground,
// the commonest other one in the glyph's shape, any third colour taken as the nearer of them.
TermCell CellOf(Mosaic mosaic, std::span<const std::uint32_t> parts) {
  if (mosaic == Mosaic::kHalfBlocks) {
    const std::uint32_t up = parts[0], down = parts[1];
    return up == down ? TermCell{U' ', up, up, false} : TermCell{U'\u2580', up, down, false};
  }
  auto count = [&](std::uint32_t c) { return std::count(parts.begin(), parts.end(), c); };
  std::uint32_t ground = parts[0];
  for (std::uint32_t c : parts)
    if (count(c) > count(ground)) ground = c;
  std::optional<std::uint32_t> ink;
  for (std::uint32_t c : parts)
    if (c != ground && (!ink || count(c) > count(*ink))) ink = c;
  if (!ink) return TermCell{U' ', ground, ground, false};
  unsigned bits = 0;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i] == *ink ||
        (parts[i] != ground && Distance(parts[i], *ink) < Distance(parts[i], ground)))
      bits |= 1u << i;
  const char32_t glyph = mosaic == Mosaic::kQuadrants ? kQuadrants[bits] : Sextant(bits);
  return TermCell{glyph, *ink, ground, false};
}

// Where the picture lies in the terminal, in cells: as wide as the 4:3 shape allows in cells
// of about 1:2.
struct Area {
  unsigned left = 0, top = 0, cols = 0, rows = 0;
};
Area PictureArea(unsigned cols, unsigned rows) {
  unsigned w = cols, h = cols * 3 / 4;  // in half cells, about square
  if (h > 2 * rows) {
    h = 2 * rows;
    w = std::min(cols, h * 4 / 3);
  }
  h &= ~1u;
  return {(cols - w) / 2, (rows - h / 2) / 2, w, h / 2};
}

// The picture's text over the mosaic, each character a cell, the block centred where it lies
// in the picture and kept within the terminal's first `rows` rows.
void PutText(const DisplayView& v, const Area& a, unsigned rows, TermFrame& f) {
  const std::optional<PictureText> text = FindPictureText(v);
  if (!text || a.cols == 0) return;
  auto start = [](double centre, unsigned size, unsigned room) {
    if (size >= room) return 0u;
    const double at = std::round(centre - size / 2.0);
    return static_cast<unsigned>(std::clamp(at, 0.0, double(room - size)));
  };
  const double cx = a.left + (text->col + text->cols / 2.0) * a.cols / v.cols;
  const double cy = a.top + (text->row + text->rows / 2.0) * a.rows / v.rows;
  const unsigned x0 = start(cx, text->cols, f.cols), y0 = start(cy, text->rows, rows);
  for (unsigned r = 0; r < text->rows && y0 + r < rows; ++r) {
    for (unsigned c = 0; c < text->cols && x0 + c < f.cols; ++c) {
      const PictureChar& ch = text->At(c, r);
      f.At(x0 + c, y0 + r) = TermCell{Cp437ToUnicode(ch.code), RgbColor(v.palette[ch.fg & 15]),
                                      RgbColor(v.palette[ch.bg & 15]), false};
    }
  }
}

TermFrame ComposePicture(const DisplayView& v, unsigned cols, unsigned rows,
                         const MosaicLook& look) {
  TermFrame f(cols, rows);
  const Area a = PictureArea(cols, rows);
  if (a.cols == 0 || a.rows == 0) return f;
  const Parts p = PartsOf(look.mosaic);
  const unsigned width = a.cols * p.across, height = a.rows * p.down;
  const std::vector<std::uint8_t> dots = ScalePicture(v, width, height, 0, height);
  const bool picture = HasPicture(v);
  std::vector<std::uint32_t> parts(std::size_t{p.across} * p.down);
  for (unsigned r = 0; r < a.rows; ++r) {
    for (unsigned c = 0; c < a.cols; ++c) {
      for (unsigned y = 0; y < p.down; ++y)
        for (unsigned x = 0; x < p.across; ++x) {
          const std::uint8_t n =
              dots[(std::size_t{r} * p.down + y) * width + std::size_t{c} * p.across + x];
          parts[std::size_t{y} * p.across + x] = picture ? RgbColor(v.palette[n & 15]) : 0;
        }
      f.At(a.left + c, a.top + r) = CellOf(look.mosaic, parts);
    }
  }
  if (look.text && picture) PutText(v, a, rows, f);
  return f;
}

}  // namespace

void PutBottomNotice(TermFrame& f, std::span<const std::string_view> wordings) {
  if (f.rows == 0 || wordings.empty()) return;
  std::string_view text = wordings.back();
  for (std::string_view w : wordings) {
    if (w.size() <= f.cols) {
      text = w;
      break;
    }
  }
  text = text.substr(0, f.cols);
  const unsigned left = (f.cols - static_cast<unsigned>(text.size())) / 2;
  for (unsigned c = 0; c < f.cols; ++c) f.At(c, f.rows - 1) = TermCell{};
  for (unsigned i = 0; i < text.size(); ++i)
    f.At(left + i, f.rows - 1) =
        TermCell{static_cast<char32_t>(text[i]), kDefaultColor, kDefaultColor, false};
}

TermFrame ComposeMosaic(const DisplayView& view, unsigned cols, unsigned rows,
                        const MosaicLook& look) {
  if (look.notice.empty() || rows < 2) return ComposePicture(view, cols, rows, look);
  const TermFrame picture = ComposePicture(view, cols, rows - 1, look);
  TermFrame f(cols, rows);
  std::copy(picture.cells.begin(), picture.cells.end(), f.cells.begin());
  PutBottomNotice(f, look.notice);
  return f;
}

}  // namespace qx
