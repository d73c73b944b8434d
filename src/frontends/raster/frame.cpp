// The window's pixel frame and its place in the window.
#include <quorvantix/frontends/raster/frame.h>

#include <algorithm>

namespace qx {

void Frame::Resize(unsigned w, unsigned h) {
  width = w;
  height = h;
  pixels.assign(std::size_t{w} * h, 0);
}

PictureRect FitFrame(const Frame& frame, int w, int h) {
  const unsigned fw = frame.width, fh = frame.height;
  if (fw == 0 || fh == 0 || w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
  // The shape to keep, as a width-to-height ratio aw:ah.
  const long long aw = frame.four_by_three ? 4 : fw, ah = frame.four_by_three ? 3 : fh;
  int pw, ph;
  const unsigned scale = std::min(static_cast<unsigned>(w) / fw, static_cast<unsigned>(h) / fh);
  if (!frame.four_by_three && scale >= 1) {
    pw = static_cast<int>(fw * scale);
    ph = static_cast<int>(fh * scale);
  } else if (w * ah <= h * aw) {
    pw = w;
    ph = static_cast<int>(w * ah / aw);
  } else {
    ph = h;
    pw = static_cast<int>(h * aw / ah);
  }
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

}  // namespace qx
