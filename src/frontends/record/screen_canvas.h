// The PC screen drawn by the window front end's raster onto a picture of a fixed size, as the
// window shows it (text at a whole multiple of its size, graphics modes in the 4:3 shape,
// centred on black). Each picture is drawn from the last one: only the cells whose character,
// attribute or blink phase changed, and the cursor's old and new cells, are drawn again, so that
// a recording of a long run stays cheap.
#pragma once

#include <optional>

#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/frontends/record/view_copy.h>

namespace qx {

struct PixelBox {
  unsigned x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  void Add(const PixelBox& b);
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class ScreenCanvas {
 public:
  ScreenCanvas(unsigned width, unsigned height);

  // Draws `view` in `phase`; the area of the picture that may have changed.
  PixelBox Draw(const DisplayView& view, const TextLayout& layout, BlinkPhase phase);
  const Frame& picture() const { return canvas_; }
  // The raster at its own size, as last drawn.
  const Frame& raster() const { return frame_; }
  // Where the raster lies in the picture.
  PictureRect place() const { return place_; }

 private:
  // The cells of the raster that differ from what was drawn last; nullopt when everything
  // must be drawn.
  std::optional<PixelBox> RedrawCells(const DisplayView& view, const TextLayout& layout,
                                      BlinkPhase phase);
  PixelBox Copy(const PixelBox& raster_box);

  Frame frame_, canvas_;
  ViewCopy last_;
  TextLayout last_layout_;
  BlinkPhase last_phase_;
  bool drawn_ = false;
  PictureRect place_;
};

}  // namespace qx
