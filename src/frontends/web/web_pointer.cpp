#include <quorvantix/frontends/web/web_pointer.h>

#include <algorithm>
#include <cmath>

namespace qx {

namespace {

// The cell (from 0) of `at` along a picture `size` long that shows `cells` cells.
std::uint16_t CellOf(double at, double size, unsigned cells) {
  if (!(size > 0) || !std::isfinite(at)) return 0;
  const double c = std::floor(at * cells / size);
  return static_cast<std::uint16_t>(std::clamp(c, 0.0, static_cast<double>(cells - 1)));
}

}  // namespace

void WebPointer::See(unsigned cols, unsigned rows, bool in_use) {
  cols_ = std::clamp(cols, 1u, 0xFFFFu);
  rows_ = std::clamp(rows, 1u, 0xFFFFu);
  in_use_ = in_use;
  if (!in_use_) reports_.clear();
}

bool WebPointer::Report(double x, double y, double width, double height, std::uint8_t buttons) {
  if (!in_use_) return false;
  const MouseReport r{
      CellOf(x, width, cols_), CellOf(y, height, rows_),
      static_cast<std::uint8_t>(buttons & (kMouseLeft | kMouseRight | kMouseMiddle))};
  if (!reports_.empty() && reports_.back() == r) return false;
  // The last report was a move when its buttons are those of the one before it.
  const std::size_t n = reports_.size();
  if (n >= kMostKept && reports_[n - 1].buttons == r.buttons &&
      reports_[n - 2].buttons == r.buttons) {
    reports_.back() = r;
    return true;
  }
  reports_.push_back(r);
  return true;
}

}  // namespace qx
