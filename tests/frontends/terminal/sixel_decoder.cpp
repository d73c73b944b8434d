/*
 * Decodes sixel graphics and models the screen they are drawn on. DecodeSixel turns a sequence
 * into a grid of colour register numbers, with -1 for dots not drawn. SixelScreen::Feed buffers
 * the stream, follows cursor moves and clears, and paints each decoded image from the cursor's
 * cell, turning registers into colours only then. Feed keeps an unfinished sequence in pending_
 * until the rest arrives.
 */
#include "frontends/terminal/sixel_decoder.h"

#include <algorithm>

namespace qx::test {

namespace {

// Reads a decimal number at `pos`; 0 when there is none.
unsigned Number(std::string_view b, std::size_t& pos) {
  unsigned n = 0;
  while (pos < b.size() && b[pos] >= '0' && b[pos] <= '9') n = n * 10 + (b[pos++] - '0');
  return n;
}

// Gives at least one number, so v[0] always exists. An empty place counts as 0: "1;;5" gives 1, 0,
// 5.
std::vector<unsigned> Numbers(std::string_view b, std::size_t& pos) {
  std::vector<unsigned> v{Number(b, pos)};
  while (pos < b.size() && b[pos] == ';') {
    ++pos;
    v.push_back(Number(b, pos));
  }
  return v;
}

}  // namespace

std::optional<SixelImage> DecodeSixel(std::string_view bytes) {
  const auto start = bytes.find("\x1bP");
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t pos = start + 2;
  while (pos < bytes.size() && bytes[pos] != 'q') {
    // Only digits and ';' may stand before the 'q'; anything else is a different kind of device
    // control string.
    if ((bytes[pos] < '0' || bytes[pos] > '9') && bytes[pos] != ';') return std::nullopt;
    ++pos;
  }
  const auto end = bytes.find("\x1b\\", pos);
  if (pos >= bytes.size() || end == std::string_view::npos) return std::nullopt;
  const std::string_view body = bytes.substr(pos + 1, end - pos - 1);

  SixelImage img;
  std::vector<std::vector<int>> rows;  // grown as dots are drawn
  unsigned x = 0, band = 0, colour = 0, declared_w = 0, declared_h = 0;
  // Draws one sixel, six dots tall with bit 0 on top, over count columns. '~' is 0x7E - 0x3F = 63,
  // all six dots; '@' is 1, the top dot only; bit 3 in band 2 is row 15. Clear bits leave earlier
  // dots alone, but x moves on all the same.
  auto put = [&](unsigned bits, unsigned count) {
    for (unsigned i = 0; i < 6; ++i) {
      if (!(bits >> i & 1)) continue;
      const unsigned y = band * 6 + i;
      if (rows.size() <= y) rows.resize(y + 1);
      if (rows[y].size() < x + count) rows[y].resize(x + count, -1);
      std::fill_n(rows[y].begin() + x, count, static_cast<int>(colour));
    }
    x += count;
  };
  for (std::size_t i = 0; i < body.size();) {
    const char c = body[i];
    if (c == '"') {
      ++i;
      const auto v = Numbers(body, i);
      // The third and fourth numbers are the declared width and height; the first two are not
      // used.
      if (v.size() >= 4) declared_w = v[2], declared_h = v[3];
    } else if (c == '#') {
      ++i;
      const auto v = Numbers(body, i);
      // "#3" alone selects register 3; "#3;2;100;0;0" also defines it as red, in percent.
      colour = v[0] & 255;
      if (v.size() >= 5 && v[1] == 2)
        img.registers[colour] = {static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                                 static_cast<std::uint8_t>(v[4])};
    } else if (c == '!') {
      ++i;
      const unsigned count = Number(body, i);
      if (i >= body.size()) return std::nullopt;
      put(static_cast<unsigned>(body[i] - 0x3F), count);
      ++i;
    } else if (c == '$') {
      // Back to the left edge of the same band, so that another colour can be added to the same
      // six rows.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else if (c >= 0x3F && c <= 0x7E) {
      put(static_cast<unsigned>(c - 0x3F), 1);
      ++i;
    } else {
      ++i;  // line breaks and the like between commands
    }
  }
  // The declared size is a minimum: 100 declared and 120 drawn gives a width of 120. That way
  // every row fits in the grid when it is copied.
  img.width = declared_w;
  img.height = std::max<unsigned>(declared_h, static_cast<unsigned>(rows.size()));
  for (const auto& r : rows) img.width = std::max(img.width, static_cast<unsigned>(r.size()));
  img.dots.assign(std::size_t{img.width} * img.height, -1);
  // Rows may differ in length; what lies beyond a row's end stays -1.
  for (unsigned y = 0; y < rows.size(); ++y)
    std::copy(rows[y].begin(), rows[y].end(), img.dots.begin() + std::size_t{y} * img.width);
  return img;
}

// dots_ is sized from width_ and height_, so those must stay declared before it in the class:
// members are initialised in that order.
SixelScreen::SixelScreen(unsigned cols, unsigned rows, unsigned cell_w, unsigned cell_h)
    : cell_w_(cell_w),
      cell_h_(cell_h),
      width_(cols * cell_w),
      height_(rows * cell_h),
      dots_(std::size_t{width_} * height_) {}

// x and y must lie inside the screen; they are not checked here.
std::optional<SixelPercent> SixelScreen::At(unsigned x, unsigned y) const {
  return dots_[std::size_t{y} * width_ + x];
}

void SixelScreen::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t pos = 0;
  for (;;) {
    const auto esc = pending_.find('\x1b', pos);
    if (esc == std::string::npos || esc + 1 >= pending_.size()) {
      pos = esc == std::string::npos ? pending_.size() : esc;
      break;
    }
    if (pending_[esc + 1] == '[') {
      std::size_t i = esc + 2;
      while (i < pending_.size() && !(pending_[i] >= 0x40 && pending_[i] <= 0x7E)) ++i;
      if (i >= pending_.size()) {
        pos = esc;
        break;
      }
      const std::string params = pending_.substr(esc + 2, i - esc - 2);
      if (pending_[i] == 'H') {
        std::size_t at = 0;
        const unsigned r = Number(params, at);
        unsigned c = 1;
        if (at < params.size() && params[at] == ';') ++at, c = Number(params, at);
        // Positions count from 1 and are kept from 0; a missing or zero number means the first row
        // or column.
        row_ = r ? r - 1 : 0;
        col_ = c ? c - 1 : 0;
      } else if (pending_[i] == 'J' && params == "2") {
        // Empties every dot but leaves the cursor where it was.
        std::fill(dots_.begin(), dots_.end(), std::nullopt);
        ++clears_;
      }
      pos = i + 1;
      continue;
    }
    if (pending_[esc + 1] != 'P') {
      pos = esc + 1;
      continue;
    }
    const auto st = pending_.find("\x1b\\", esc);
    if (st == std::string::npos) {
      pos = esc;
      break;
    }
    const auto img = DecodeSixel(std::string_view(pending_).substr(esc, st + 2 - esc));
    pos = st + 2;
    // A control string that does not decode is passed over without being counted in images_.
    if (!img) continue;
    ++images_;
    // Cell column 4, row 2 with cells of 10 by 20 starts at dot (40,40). The loops below cut off
    // what passes the right or bottom edge.
    const unsigned x0 = col_ * cell_w_, y0 = row_ * cell_h_;
    for (unsigned y = 0; y < img->height && y0 + y < height_; ++y) {
      for (unsigned x = 0; x < img->width && x0 + x < width_; ++x) {
        const int reg = img->At(x, y);
        // Undrawn dots let whatever was on the screen show through.
        if (reg >= 0) dots_[std::size_t{y0 + y} * width_ + x0 + x] = img->registers[reg];
      }
    }
  }
  // Drops what was handled; pos is at the start of an unfinished sequence, or at the end when
  // there is none.
  pending_.erase(0, pos);
}

}  // namespace qx::test
