// Reading a stroked-font file and drawing text with it.
#include <quorvantix/platform/graph/stroked_font.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qx {

namespace {

// Checks a font once on reading, then draws from it without further bounds checks. ReadStrokedFont
// tests the offset table and each character's points against the size in the header, and Glyph
// relies on that. Drawing scales points to pixels and passes them to the plot callback, directly
// or through Line. A StrokedFont only views the bytes, so they must outlive it.
constexpr std::size_t kHeaderSize = 16;

unsigned Word(const std::uint8_t* p) {
  return static_cast<unsigned>(p[0] | (p[1] << 8));
}

// The character's bytes (advance, count, points), or nothing when the font lacks it.
const std::uint8_t* Glyph(const StrokedFont& font, unsigned char c) {
  if (c < font.first || c >= font.first + font.count) return nullptr;
  const std::size_t index = c - font.first;  // not negative: checked above
  return font.file.data() + Word(font.file.data() + kHeaderSize + 2 * index);
}

// Bresenham's algorithm in all directions, both ends included: (0,0) to (3,1) plots (0,0), (1,0),
// (2,1), (3,1).
void Line(int x0, int y0, int x1, int y1, const std::function<void(int, int)>& plot) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    // Taken once, so both tests see the same error; when both pass, the step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

int Scaled(unsigned units, double scale) {
  return static_cast<int>(std::lround(units * scale));
}

}  // namespace

std::optional<StrokedFont> ReadStrokedFont(const std::uint8_t* data) {
  if (data == nullptr) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(data), 4) != "QXSF" || data[4] != 1) {
    return std::nullopt;
  }
  StrokedFont f;
  const unsigned size = Word(data + 14);
  f.first = data[9];
  f.count = data[10];
  f.baseline = data[11];
  f.bottom = data[12];
  // The offset table must fit before the loop below reads it.
  if (size < kHeaderSize + 2 * std::size_t{f.count}) return std::nullopt;
  f.file = {data, size};
  f.name = std::string_view(reinterpret_cast<const char*>(data + 5), 4);
  for (std::size_t i = 0; i < f.count; ++i) {
    const unsigned at = Word(data + kHeaderSize + 2 * i);
    // The first test makes reading the point count valid; 5 points at offset 100 need a size of at
    // least 112.
    if (at + 2 > size || at + 2 + 2u * data[at + 1] > size) return std::nullopt;
  }
  return f;
}

int StrokedTextWidth(const StrokedFont& font, std::string_view text, double scale) {
  unsigned units = 0;
  for (char c : text) {
    if (const std::uint8_t* g = Glyph(font, static_cast<unsigned char>(c))) units += g[0];
  }
  // Rounded once, on the sum, so the width matches what DrawStrokedText returns.
  return Scaled(units, scale);
}

int DrawStrokedText(const StrokedFont& font, std::string_view text, int x, int y, double scale,
                    const std::function<void(int, int)>& plot) {
  unsigned pen = 0;  // units from x to the current character
  for (char c : text) {
    const std::uint8_t* g = Glyph(font, static_cast<unsigned char>(c));
    if (g == nullptr) continue;
    int last_x = 0, last_y = 0;
    bool down = false;
    for (unsigned i = 0; i < g[1]; ++i) {
      const std::uint8_t px = g[2 + 2 * i], py = g[3 + 2 * i];
      // Added in units before rounding, so rounding errors don't build up along the text.
      const int sx = x + Scaled(pen + (px & 0x7F), scale);
      const int sy = y + Scaled(py, scale);
      const bool lifted = (px & 0x80) != 0;
      // A point after a lift starts a stroke; one with no point after it is drawn as a dot.
      const bool next_joins = i + 1 < g[1] && (g[2 + 2 * (i + 1)] & 0x80) == 0;
      if (down && !lifted) {
        Line(last_x, last_y, sx, sy, plot);
      } else if (!next_joins) {
        // Skipped when a stroke follows, since Line plots its own starting point.
        plot(sx, sy);
      }
      last_x = sx;
      last_y = sy;
      down = true;
    }
    pen += g[0];
  }
  return Scaled(pen, scale);
}

}  // namespace qx
