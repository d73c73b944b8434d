/*
 * Turns the emulated picture into one sixel string for the terminal. EncodeSixel first scales the
 * wanted dot rows into a buffer of colour numbers, then declares the colour registers through
 * ToSixelPercent, and then walks the buffer in bands of six rows, with one pass for each declared
 * colour the band uses. The helpers append to the same growing string, so the order of the calls
 * is the order of the bytes sent.
 */
#include <quorvantix/frontends/terminal/sixel_encoder.h>

#include <algorithm>
#include <array>
#include <vector>

namespace qx {

namespace {

void AppendNumber(std::string& out, unsigned n) {
  out += std::to_string(n);
}

// `count` copies of the sixel character `c`, with the repeat introducer where it is shorter.
void AppendRun(std::string& out, char c, unsigned count) {
  // Four copies become !4c, three characters instead of four; at three copies both forms take
  // three, so the plain one stays.
  if (count > 3) {
    out += '!';
    AppendNumber(out, count);
    out += c;
  } else {
    out.append(count, c);
  }
}

}  // namespace

SixelPercent ToSixelPercent(std::uint32_t rgb) {
  // Adding 127 before the division rounds to the nearest percent: 0xAA is 170, and 17127 / 255
  // gives 67 where plain truncation would give 66.
  auto pct = [](unsigned v) { return static_cast<std::uint8_t>((v * 100 + 127) / 255); };
  return {pct(rgb >> 16 & 0xFF), pct(rgb >> 8 & 0xFF), pct(rgb & 0xFF)};
}

std::string EncodeSixel(const DisplayView& view, unsigned width, unsigned height,
                        unsigned first_row, unsigned end_row) {
  end_row = std::min(end_row, height);
  std::string out;
  if (width == 0 || first_row >= end_row) return out;
  const unsigned rows = end_row - first_row;
  // The size check keeps the row pointers below inside the pixel buffer; a view that fails it is
  // sent as solid colour 0, set to black.
  const bool picture = view.video_enabled && view.width > 0 && view.height > 0 &&
                       view.pixels.size() >= std::size_t{view.width} * view.height;
  const unsigned colors = picture ? std::clamp(view.colors, 1u, 16u) : 1;

  // The scaled picture's colour numbers, row by row.
  std::vector<std::uint8_t> dots(std::size_t{width} * rows, 0);
  if (picture) {
    std::vector<unsigned> src_x(width);
    for (unsigned x = 0; x < width; ++x) src_x[x] = ScaledSource(x, width, view.width);
    for (unsigned y = 0; y < rows; ++y) {
      const std::uint8_t* in =
          &view.pixels[std::size_t{ScaledSource(first_row + y, height, view.height)} * view.width];
      std::uint8_t* row = &dots[std::size_t{y} * width];
      for (unsigned x = 0; x < width; ++x) row[x] = in[src_x[x]] & 15;
    }
  }

  // DCS: 1:1 dots (P1 0 with the raster attributes), P2 1: dots not drawn stay as they are.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, rows);
  for (unsigned c = 0; c < colors; ++c) {
    const SixelPercent p = ToSixelPercent(picture ? view.palette[c] : 0);
    out += '#';
    AppendNumber(out, c);
    out += ";2;";
    AppendNumber(out, p.r);
    out += ';';
    AppendNumber(out, p.g);
    out += ';';
    AppendNumber(out, p.b);
  }
  std::vector<std::uint8_t> bits(width);
  for (unsigned band = 0; band < rows; band += 6) {
    const unsigned band_rows = std::min(6u, rows - band);
    std::array<bool, 16> used{};
    for (unsigned y = 0; y < band_rows; ++y)
      for (unsigned x = 0; x < width; ++x) used[dots[std::size_t{band + y} * width + x]] = true;
    bool first_colour = true;
    for (unsigned c = 0; c < colors; ++c) {
      if (!used[c]) continue;
      std::fill(bits.begin(), bits.end(), 0);
      for (unsigned y = 0; y < band_rows; ++y) {
        const std::uint8_t* row = &dots[std::size_t{band + y} * width];
        for (unsigned x = 0; x < width; ++x)
          if (row[x] == c) bits[x] |= static_cast<std::uint8_t>(1u << y);
      }
      unsigned end = width;  // dots after the last one of this colour need not be sent
      while (end > 0 && bits[end - 1] == 0) --end;
      // The $ goes back to the band's left edge, so the next colour is laid over the same six
      // rows.
      if (!first_colour) out += '$';
      first_colour = false;
      out += '#';
      AppendNumber(out, c);
      for (unsigned x = 0; x < end;) {
        unsigned run = 1;
        while (x + run < end && bits[x + run] == bits[x]) ++run;
        // The six bits give the characters 0x3F to 0x7E, the top row being the lowest bit: rows 0
        // and 2 lit make 5, sent as 0x44, the letter D.
        AppendRun(out, static_cast<char>(0x3F + bits[x]), run);
        x += run;
      }
    }
    if (band + 6 < rows) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace qx
