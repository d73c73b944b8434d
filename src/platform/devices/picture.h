// The picture of a BIOS graphics mode as the video card holds it: width x height pixels, row
// by row from the top left, each byte a colour number of the mode (0-1, 0-3 or 0-15).
//
// The card keeps the picture itself rather than in the A000h-BFFFFh region of the address
// space: the EGA/VGA planes cannot be laid out in that window, and nothing here writes the
// graphics memory of these modes directly; the BIOS and the graphics library draw into this.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <vector>

namespace QUORVANTIX_API qx {

class Picture {
 public:
  Picture() = default;
  Picture(unsigned width, unsigned height, unsigned colors)
      : width_(width), height_(height), colors_(colors), pixels_(std::size_t{width} * height) {}

  unsigned width() const { return width_; }
  unsigned height() const { return height_; }
  unsigned colors() const { return colors_; }
  bool empty() const { return pixels_.empty(); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Pixels outside the picture read 0 and are not written; colours are cut to the mode's bits.
  std::uint8_t At(int x, int y) const {
    return Inside(x, y) ? pixels_[Index(x, y)] : std::uint8_t{0};
  }
  void Set(int x, int y, unsigned color) {
    if (Inside(x, y)) pixels_[Index(x, y)] = static_cast<std::uint8_t>(color & (colors_ - 1));
  }
  void Xor(int x, int y, unsigned color) {
    if (Inside(x, y)) pixels_[Index(x, y)] ^= static_cast<std::uint8_t>(color & (colors_ - 1));
  }
  void Fill(unsigned color) {
    for (auto& p : pixels_) p = static_cast<std::uint8_t>(color & (colors_ - 1));
  }

 private:
  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && static_cast<unsigned>(x) < width_ &&
           static_cast<unsigned>(y) < height_;
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
  }

  unsigned width_ = 0, height_ = 0, colors_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace qx
