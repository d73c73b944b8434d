// A graphics mode's picture as an image of the kitty graphics protocol: sent once as 24-bit
// pixels (zlib-compressed, in base64 chunks) and placed over a rectangle of cells, which the
// terminal scales it to; after that only the rectangle that changed is sent, as an edit of the
// image. Every command asks the terminal not to answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <quorvantix/frontends/terminal/picture_place.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// The largest base64 payload of one escape sequence; longer data is sent in chunks.
inline constexpr std::size_t kKittyChunk = 4096;

class KittyPicture {
 public:
  // The image's number in the terminal.
  static constexpr unsigned kImageId = 7;

  // Appends to `out` what makes the terminal show `view`'s picture at `place`: the whole image
  // the first time, after Forget() and when the place or the picture's size changed, else the
  // smallest rectangle holding every pixel that changed (nothing when none did).
  void Show(const DisplayView& view, const PicturePlace& place, std::string& out);
  // The terminal no longer shows the image (the screen was cleared).
  void Forget() { shown_ = false; }
  // Appends the command that removes the image and frees its data, when one is shown.
  void Remove(std::string& out);
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
  PicturePlace place_;
  unsigned width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0xRRGGBB, as the terminal has them
};

}  // namespace qx
