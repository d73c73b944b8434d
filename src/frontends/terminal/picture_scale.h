// A graphics mode's picture scaled to the dots a terminal shows it with (sixel dots, or the
// parts of mosaic cells), in the picture's own colour numbers. Each dot looks at the whole
// area of the picture it covers: where a colour other than the ground (the colour covering
// most of the dots around it) covers enough of the dot to be a line one pixel wide there, the
// dot takes that colour, so that the one-pixel strokes of text and frames survive a reduction
// (nearest-neighbour sampling skips whole rows and columns); else it takes the colour covering
// most of it. Along an axis that is enlarged, each dot shows the pixel at its centre.
#pragma once

#include <cstdint>
#include <vector>

#include <quorvantix/platform/display_view.h>

namespace qx {

// The colour numbers of the dot rows [first_row, end_row) of `view`'s picture scaled to
// `width` x `height`, row by row; all 0 while there is no picture (video disabled).
std::vector<std::uint8_t> ScalePicture(const DisplayView& view, unsigned width, unsigned height,
                                       unsigned first_row, unsigned end_row);

// Whether `view` holds a picture to scale.
bool HasPicture(const DisplayView& view);

}  // namespace qx
