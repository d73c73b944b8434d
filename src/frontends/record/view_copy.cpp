/*
 * Copies a view together with the bytes it shows.
 */
#include <quorvantix/frontends/record/view_copy.h>

namespace qx {

void ViewCopy::Assign(const DisplayView& v) {
  cells_.assign(v.cells.begin(), v.cells.end());
  pixels_.assign(v.pixels.begin(), v.pixels.end());
  view_ = v;
  view_.decoded.reset();
  // Until here the spans still refer to v's memory.
  view_.cells = cells_;
  view_.pixels = pixels_;
}

}  // namespace qx
