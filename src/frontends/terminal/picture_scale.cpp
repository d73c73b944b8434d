#include <quorvantix/frontends/terminal/picture_scale.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace qx {

namespace {

// A source pixel and how much of an output dot it covers, in units where the dot is `src`
// long (a source pixel is `out` long).
struct Share {
  unsigned pixel;
  std::uint64_t weight;
};

// For each output dot along an axis of `out` dots showing `src` pixels: the pixels it covers.
std::vector<std::vector<Share>> Shares(unsigned out, unsigned src) {
  std::vector<std::vector<Share>> shares(out);
  for (unsigned i = 0; i < out; ++i) {
    if (out >= src) {
      // Enlarged: the pixel under the dot's centre.
      const auto centre = static_cast<unsigned>((std::uint64_t{2} * i + 1) * src / (2ull * out));
      shares[i].push_back({std::min(centre, src - 1), out});
      continue;
    }
    const std::uint64_t a = std::uint64_t{i} * src, b = a + src;
    for (auto p = static_cast<unsigned>(a / out); p < src && std::uint64_t{p} * out < b; ++p) {
      const std::uint64_t lo = std::max<std::uint64_t>(a, std::uint64_t{p} * out);
      const std::uint64_t hi = std::min<std::uint64_t>(b, std::uint64_t{p + 1} * out);
      if (hi > lo) shares[i].push_back({p, hi - lo});
    }
  }
  return shares;
}

using Cover = std::array<std::uint64_t, 16>;

// The colour covering most, the first of equals; `skip` is left out (none: 16).
std::size_t First(const Cover& cover, std::size_t skip) {
  std::size_t best = cover.size();
  for (std::size_t c = 0; c < cover.size(); ++c)
    if (c != skip && (best == cover.size() || cover[c] > cover[best])) best = c;
  return best;
}

}  // namespace

bool HasPicture(const DisplayView& view) {
  return view.video_enabled && view.width > 0 && view.height > 0 &&
         view.pixels.size() >= std::size_t{view.width} * view.height;
}

std::vector<std::uint8_t> ScalePicture(const DisplayView& view, unsigned width, unsigned height,
                                       unsigned first_row, unsigned end_row) {
  end_row = std::min(end_row, height);
  const unsigned rows = end_row > first_row ? end_row - first_row : 0;
  std::vector<std::uint8_t> dots(std::size_t{width} * rows, 0);
  if (!HasPicture(view) || width == 0 || rows == 0) return dots;
  const auto across = Shares(width, view.width);
  const auto down = Shares(height, view.height);
  // How much of each dot of dot row y each colour covers.
  const auto cover_row = [&](unsigned y, std::vector<Cover>& row) {
    row.assign(width, Cover{});
    for (const Share& sy : down[y]) {
      const std::uint8_t* pixels = &view.pixels[std::size_t{sy.pixel} * view.width];
      for (unsigned x = 0; x < width; ++x)
        for (const Share& sx : across[x]) row[x][pixels[sx.pixel] & 15] += sy.weight * sx.weight;
    }
  };
  // A line one pixel wide covers at least half a pixel of one of the dots it crosses: a colour
  // covering that share of a dot along its longer side (or a quarter of it) is a line there.
  const auto is_line = [&](std::uint64_t cover, std::uint64_t area) {
    return 4 * cover >= area || (view.width > width && 2 * cover * view.width >= area * width) ||
           (view.height > height && 2 * cover * view.height >= area * height);
  };
  // The ground of a dot is the colour covering most of the dots within kReach of it: the dot
  // rows y - kReach .. y + kReach, each with its sums over the dots beside each dot.
  constexpr unsigned kReach = 2;
  std::vector<std::vector<Cover>> own(height), beside(height);
  const auto take_row = [&](unsigned r) {
    if (r >= height || !own[r].empty()) return;
    cover_row(r, own[r]);
    beside[r].assign(width, Cover{});
    for (unsigned x = 0; x < width; ++x)
      for (unsigned nx = x > kReach ? x - kReach : 0; nx <= x + kReach && nx < width; ++nx)
        for (std::size_t c = 0; c < 16; ++c) beside[r][x][c] += own[r][nx][c];
  };
  for (unsigned y = first_row; y < end_row; ++y) {
    const unsigned top = y > kReach ? y - kReach : 0, bottom = std::min(height - 1, y + kReach);
    for (unsigned r = top; r <= bottom; ++r) take_row(r);
    if (top > 0) {
      own[top - 1] = {};  // no longer needed
      beside[top - 1] = {};
    }
    for (unsigned x = 0; x < width; ++x) {
      Cover around{};
      for (unsigned r = top; r <= bottom; ++r)
        for (std::size_t c = 0; c < 16; ++c) around[c] += beside[r][x][c];
      const Cover& dot = own[y][x];
      const std::uint64_t area = std::accumulate(dot.begin(), dot.end(), std::uint64_t{0});
      // A line on the ground: the colour other than the ground that covers most of the dot.
      const std::size_t line = First(dot, First(around, around.size()));
      std::size_t shown = First(dot, dot.size());
      if (line < dot.size() && dot[line] > 0 && is_line(dot[line], area)) shown = line;
      dots[std::size_t{y - first_row} * width + x] = static_cast<std::uint8_t>(shown);
    }
  }
  return dots;
}

}  // namespace qx
