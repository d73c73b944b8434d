// The tests' own model of how a picture is scaled to a terminal's dots, to hold what the front
// end sends against: each dot covers a rectangle of the picture; a colour other than the ground
// around it that covers enough of it to be a line one pixel wide (half a pixel of the dot's
// longest side, or a quarter of its area) is shown, else the colour covering most of it; along
// an enlarged axis a dot covers just the pixel under its centre.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace qx::test {

// How much of dot (x, y) of `pixels` (src_w x src_h) scaled to out_w x out_h each colour
// covers, in pixels.
inline std::array<double, 16> ReferenceCover(std::span<const std::uint8_t> pixels, unsigned src_w,
                                             unsigned src_h, unsigned out_w, unsigned out_h,
                                             unsigned x, unsigned y) {
  // The pixels a dot covers along one axis, and the dot's extent, in pixels.
  struct Span {
    unsigned first = 0, last = 0;  // inclusive
    double begin = 0, end = 0;
  };
  auto span = [](unsigned i, unsigned out, unsigned src) {
    if (out >= src) {
      const unsigned c = std::min(src - 1, unsigned((2.0 * i + 1) * src / (2.0 * out)));
      return Span{c, c, double(c), double(c) + 1};
    }
    Span s;
    s.begin = double(i) * src / out;
    s.end = double(i + 1) * src / out;
    s.first = unsigned(s.begin);
    s.last = std::min(src - 1, unsigned(s.end - 1e-9));
    return s;
  };
  auto overlap = [](const Span& s, unsigned p) {
    return std::min(s.end, p + 1.0) - std::max(s.begin, double(p));
  };
  const Span sx = span(x, out_w, src_w), sy = span(y, out_h, src_h);
  std::array<double, 16> cover{};
  for (unsigned py = sy.first; py <= sy.last; ++py)
    for (unsigned px = sx.first; px <= sx.last; ++px)
      cover[pixels[std::size_t{py} * src_w + px] & 15] += overlap(sx, px) * overlap(sy, py);
  return cover;
}

// The colour number of dot (x, y): the ground is the colour covering most of the dot and the
// 24 around it (two dots each way); another colour covering enough of the dot to be a line on it is
// shown, else the colour covering most of the dot.
inline std::uint8_t ReferenceDot(std::span<const std::uint8_t> pixels, unsigned src_w,
                                 unsigned src_h, unsigned out_w, unsigned out_h, unsigned x,
                                 unsigned y) {
  auto cover = [&](unsigned cx, unsigned cy) {
    return ReferenceCover(pixels, src_w, src_h, out_w, out_h, cx, cy);
  };
  // The first colour covering most, leaving out `skip`.
  auto most = [](const std::array<double, 16>& c, int skip) {
    int best = -1;
    for (int i = 0; i < 16; ++i)
      if (i != skip && (best < 0 || c[i] > c[best] * (1 + 1e-12) + 1e-12)) best = i;
    return best;
  };
  std::array<double, 16> around{};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int nx = int(x) + dx, ny = int(y) + dy;
      if (nx < 0 || ny < 0 || nx >= int(out_w) || ny >= int(out_h)) continue;
      const auto c = cover(unsigned(nx), unsigned(ny));
      for (int i = 0; i < 16; ++i) around[i] += c[i];
    }
  const auto own = cover(x, y);
  double area = 0;
  for (double a : own) area += a;
  const int line = most(own, most(around, -1));
  const double longest = std::max({1.0, double(src_w) / out_w, double(src_h) / out_h});
  const double share = std::min(0.25, 0.5 / longest);
  if (own[line] > 1e-9 && own[line] >= share * area * (1 - 1e-12))
    return static_cast<std::uint8_t>(line);
  return static_cast<std::uint8_t>(most(own, -1));
}

}  // namespace qx::test
