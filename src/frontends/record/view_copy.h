// A DisplayView that owns what it shows, so that a recording can draw a screen again later (in
// the other half of a blink, or when it knows how long the screen was shown) after the program
// has run on.
#pragma once

#include <cstdint>
#include <vector>

#include <quorvantix/platform/display_view.h>

namespace qx {

class ViewCopy {
 public:
  ViewCopy() = default;
  explicit ViewCopy(const DisplayView& v) { Assign(v); }
  ViewCopy(const ViewCopy& other) { Assign(other.view_); }
  ViewCopy& operator=(const ViewCopy& other) {
    if (this != &other) Assign(other.view_);
    return *this;
  }

  void Assign(const DisplayView& v);
  const DisplayView& view() const { return view_; }

 private:
  DisplayView view_;
  std::vector<std::uint8_t> cells_, pixels_;
};

}  // namespace qx
