// Drawing the picture of a graphics mode into the window's pixel frame: each colour number in
// the colour the palette gives it, the 200-line modes doubled vertically (and the 320-dot one
// horizontally too) so that every mode fills about the same frame, shown in the 4:3 shape.
#pragma once

#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// The frame size of a picture of `width` x `height`.
struct PictureScale {
  unsigned x = 1, y = 1;
};
PictureScale ScaleOfPicture(unsigned width, unsigned height);

// The whole picture of `view` (a graphics mode), resizing `frame`; black while video is
// disabled.
void RenderPicture(const DisplayView& view, Frame& frame);

}  // namespace qx
