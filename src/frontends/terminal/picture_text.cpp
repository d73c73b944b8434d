#include <quorvantix/frontends/terminal/picture_text.h>

#include <array>
#include <span>

#include <quorvantix/frontends/terminal/picture_scale.h>
#include <quorvantix/platform/pc_fonts.h>

namespace qx {

namespace {

// A glyph whose rows are all empty or all full says nothing about the colours' roles.
bool Telling(std::span<const std::uint8_t> rows) {
  bool some = false, gaps = false;
  for (std::uint8_t r : rows) some |= r != 0, gaps |= r != 0xFF;
  return some && gaps;
}

// The font of cells `height` pixels high (the BIOS's for the mode), or an empty span.
std::span<const std::uint8_t> FontOf(unsigned height) {
  switch (height) {
    case 8:
      return RomFont8x8;
    case 14:
      return RomFont8x14;
    case 16:
      return RomFont8x16;
    default:
      return {};
  }
}

// The cell's character, when its pixels are one colour or a glyph in two.
std::optional<PictureChar> ReadCell(const DisplayView& v, std::span<const std::uint8_t> font,
                                    unsigned height, unsigned x0, unsigned y0) {
  const std::uint8_t* at = &v.pixels[std::size_t{y0} * v.width + x0];
  const std::uint8_t a = at[0] & 15;
  std::optional<std::uint8_t> b;
  std::array<std::uint8_t, 16> rows{};  // bit 7 the leftmost: where colour b is
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < 8; ++x) {
      const std::uint8_t c = at[std::size_t{y} * v.width + x] & 15;
      if (c == a) continue;
      if (b && c != *b) return std::nullopt;  // three colours: a picture
      b = c;
      rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  if (!b) return PictureChar{' ', a, a};
  for (unsigned code = 1; code < kRomFontChars; ++code) {
    const auto glyph = font.subspan(std::size_t{code} * height, height);
    if (!Telling(glyph)) continue;
    bool same = true, inverse = true;
    for (unsigned y = 0; y < height && (same || inverse); ++y) {
      same &= glyph[y] == rows[y];
      inverse &= glyph[y] == static_cast<std::uint8_t>(~rows[y]);
    }
    if (same) return PictureChar{static_cast<std::uint8_t>(code), *b, a};
    if (inverse) return PictureChar{static_cast<std::uint8_t>(code), a, *b};
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureText> FindPictureText(const DisplayView& view) {
  if (!HasPicture(view) || view.cols == 0 || view.rows == 0) return std::nullopt;
  const unsigned height = view.height / view.rows;
  const std::span<const std::uint8_t> font = FontOf(height);
  if (font.empty() || view.width != view.cols * 8 || view.height != view.rows * height)
    return std::nullopt;
  std::vector<std::optional<PictureChar>> cells(std::size_t{view.cols} * view.rows);
  unsigned c0 = view.cols, c1 = 0, r0 = view.rows, r1 = 0;
  for (unsigned r = 0; r < view.rows; ++r) {
    unsigned glyphs = 0, first = view.cols, last = 0;
    for (unsigned c = 0; c < view.cols; ++c) {
      auto& cell = cells[std::size_t{r} * view.cols + c];
      cell = ReadCell(view, font, height, c * 8, r * height);
      if (!cell || cell->code == ' ') continue;
      ++glyphs;
      first = std::min(first, c), last = std::max(last, c);
    }
    if (glyphs < 3) continue;
    c0 = std::min(c0, first), c1 = std::max(c1, last);
    r0 = std::min(r0, r), r1 = std::max(r1, r);
  }
  if (c0 > c1) return std::nullopt;
  PictureText t{c0, r0, c1 - c0 + 1, r1 - r0 + 1, {}};
  t.chars.reserve(std::size_t{t.cols} * t.rows);
  for (unsigned r = r0; r <= r1; ++r) {
    for (unsigned c = c0; c <= c1; ++c) {
      // A cell of three colours or more among the text shows as a blank in the first colour.
      const auto& cell = cells[std::size_t{r} * view.cols + c];
      const std::uint8_t first =
          view.pixels[std::size_t{r} * height * view.width + std::size_t{c} * 8] & 15;
      t.chars.push_back(cell.value_or(PictureChar{' ', first, first}));
    }
  }
  return t;
}

}  // namespace qx
