// The window's picture of the display, one 0x00RRGGBB word per pixel, and where it goes in a
// window: text screens by whole multiples of their size, graphics modes in the 4:3 shape of the
// PC's display.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

struct Frame {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // rows top to bottom
  // Shown stretched to the 4:3 shape of the PC display (a graphics mode) rather than with
  // square pixels.
  bool four_by_three = false;
  void Resize(unsigned w, unsigned h);
  std::uint32_t At(unsigned x, unsigned y) const { return pixels[y * width + x]; }
};

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Where `frame` goes in a window of `w` x `h`, centred. With square pixels: the largest whole
// multiple of its size that fits, or in a window smaller than the picture the picture scaled
// down keeping its shape. In the 4:3 shape: the largest 4:3 area that fits.
PictureRect FitFrame(const Frame& frame, int w, int h);

}  // namespace qx
