// The picture of a graphics mode in the palette's colours.
#include <quorvantix/frontends/raster/picture_raster.h>

#include <algorithm>

namespace qx {

// 320 x 200 gives {2, 2} and 640 x 200 gives {1, 2}, both a 640 x 400 frame; 640 x 350 gives {1,
// 1} and keeps its size.
PictureScale ScaleOfPicture(unsigned width, unsigned height) {
  return {width <= 320 ? 2u : 1u, height <= 200 ? 2u : 1u};
}

void RenderPicture(const DisplayView& view, Frame& frame) {
  const PictureScale s = ScaleOfPicture(view.width, view.height);
  const unsigned w = view.width * s.x, h = view.height * s.y;
  if (frame.width != w || frame.height != h) frame.Resize(w, h);
  frame.four_by_three = true;
  // A pixel buffer too short for the picture is shown black like disabled video, since the loops
  // below read width * height entries without further checks.
  if (!view.video_enabled || view.pixels.size() < std::size_t{view.width} * view.height) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
    return;
  }
  for (unsigned y = 0; y < view.height; ++y) {
    const std::uint8_t* in = view.pixels.data() + std::size_t{y} * view.width;
    std::uint32_t* out = &frame.pixels[std::size_t{y} * s.y * w];
    for (unsigned x = 0; x < view.width; ++x) {
      const std::uint32_t c = view.palette[in[x] & 15];
      for (unsigned d = 0; d < s.x; ++d) *out++ = c;
    }
    // The doubled lines are copies of the one drawn.
    for (unsigned d = 1; d < s.y; ++d) {
      std::copy_n(&frame.pixels[std::size_t{y} * s.y * w], w,
                  &frame.pixels[(std::size_t{y} * s.y + d) * w]);
    }
  }
}

}  // namespace qx
