// A small sixel decoder for the tests: what a sixel terminal would show of one DCS q ... ST
// image, as colour register numbers and the registers' colours (in the percentages sent).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <quorvantix/frontends/terminal/sixel_encoder.h>

namespace qx::test {

struct SixelImage {
  unsigned width = 0, height = 0;  // the raster attributes, grown by dots drawn beyond them
  std::vector<int> dots;           // register numbers row by row; -1: not drawn
  std::array<SixelPercent, 256> registers{};
  int At(unsigned x, unsigned y) const { return dots[std::size_t{y} * width + x]; }
};

// Decodes the first sixel image in `bytes`; nullopt when there is none or it is cut short.
std::optional<SixelImage> DecodeSixel(std::string_view bytes);

// What a sixel terminal's screen holds of the images a program sends: each image drawn at the
// cell the cursor was put on (CSI row ; col H, with the cursor saved and restored around it),
// in cells of the given size; the registers' colours as sent (percentages).
class SixelScreen {
 public:
  SixelScreen(unsigned cols, unsigned rows, unsigned cell_w, unsigned cell_h);
  // Takes more of what the program wrote; an image cut short waits for the rest.
  void Feed(std::string_view bytes);
  // The colour at dot (x, y) of the screen; nullopt where no image drew.
  std::optional<SixelPercent> At(unsigned x, unsigned y) const;
  unsigned images() const { return images_; }
  unsigned width() const { return width_; }
  unsigned height() const { return height_; }
  // The screen was cleared (CSI 2 J): the images are gone.
  unsigned clears() const { return clears_; }

 private:
  unsigned cell_w_, cell_h_, width_, height_;
  std::vector<std::optional<SixelPercent>> dots_;
  std::string pending_;
  unsigned row_ = 0, col_ = 0, images_ = 0, clears_ = 0;
};

}  // namespace qx::test
