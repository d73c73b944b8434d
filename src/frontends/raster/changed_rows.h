// The rows of a frame that a sink must show again: of the rows drawn anew, those that differ
// from the copy of the picture the sink last showed, so that a blinking cursor costs a few
// lines and not a whole picture.
#pragma once

#include <cstdint>
#include <span>

#include <quorvantix/frontends/raster/frame.h>

namespace qx {

struct RowBand {
  unsigned first = 0, end = 0;  // rows first up to end
  bool Empty() const { return end <= first; }
  friend bool operator==(const RowBand&, const RowBand&) = default;
};

// Band `drawn` of `frame`, held within the frame, less the rows at either edge that are the
// same in `shown` (a copy of a picture of the frame's size, row by row).
RowBand ChangedRows(const Frame& frame, std::span<const std::uint32_t> shown, RowBand drawn);

}  // namespace qx
