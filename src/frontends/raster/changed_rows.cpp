// Narrowing the rows drawn to those that differ from the picture shown.
#include <quorvantix/frontends/raster/changed_rows.h>

#include <algorithm>

namespace qx {

RowBand ChangedRows(const Frame& frame, std::span<const std::uint32_t> shown, RowBand drawn) {
  RowBand band;
  band.end = std::min(drawn.end, frame.height);
  band.first = std::min(drawn.first, band.end);
  if (shown.size() != frame.pixels.size()) return band;
  const std::size_t w = frame.width;
  // Comparing the whole picture each time would cost more than the rows a blink changes.
  const auto same = [&](unsigned y) {
    const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * w);
    return std::equal(row, row + static_cast<std::ptrdiff_t>(w),
                      shown.begin() + static_cast<std::ptrdiff_t>(y * w));
  };
  while (band.first < band.end && same(band.first)) ++band.first;
  while (band.end > band.first && same(band.end - 1)) --band.end;
  return band;
}

}  // namespace qx
