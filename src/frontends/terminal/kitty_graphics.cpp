/*
 * Draws a picture through the kitty graphics protocol by appending escape sequences to a string
 * the caller passes in. Show turns the view into RGB pixels and compares them with the copy kept
 * from the last call. A first picture, or one with a new place or size, is sent whole; otherwise
 * just the rectangle around the changes goes out. Both ways pack the pixels with zlib and then
 * Base64, because the payload has to be plain text. The kept copy must match what the terminal was
 * last sent, or later rectangles would miss changes.
 */
#include <quorvantix/frontends/terminal/kitty_graphics.h>

#include <zlib.h>

#include <algorithm>

namespace qx {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Goes through uint8_t because a plain char may be signed, and a byte from 0x80 up would then
  // spill ones into its neighbours' bits.
  auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<std::uint8_t>(in[k])); };
  for (; i + 3 <= in.size(); i += 3) {
    const unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int s = 18; s >= 0; s -= 6) out += kBase64[v >> s & 63];
  }
  // One byte left over makes two digits and two pads: "M" (0x4D) gives 19 and 16, so "TQ==".
  if (i + 1 == in.size()) {
    const unsigned v = at(i) << 16;
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    const unsigned v = at(i) << 16 | at(i + 1) << 8;
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += kBase64[v >> 6 & 63];
    out += '=';
  }
  return out;
}

std::string Compress(const std::string& in) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  // compress2 has put the real length in size, so the unused part of the bound is cut off.
  out.resize(size);
  return out;
}

// One command with `keys`, its data in chunks: only the first carries the keys, each but the
// last says more follows.
void AppendCommand(const std::string& keys, const std::string& data, std::string& out) {
  const std::string payload = Base64(Compress(data));
  std::size_t at = 0;
  // The body runs at least once, so an empty payload still sends its keys, with m=0.
  do {
    const std::size_t n = std::min(kKittyChunk, payload.size() - at);
    const bool more = at + n < payload.size();
    out += "\x1b_G";
    if (at == 0) out += keys + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, n);
    out += "\x1b\\";
    at += n;
  } while (at < payload.size());
}

void AppendRgb(std::uint32_t c, std::string& data) {
  data += static_cast<char>(c >> 16 & 0xFF);
  data += static_cast<char>(c >> 8 & 0xFF);
  data += static_cast<char>(c & 0xFF);
}

}  // namespace

void KittyPicture::Show(const DisplayView& view, const PicturePlace& place, std::string& out) {
  // A side of 0 becomes 1, so an empty view is sent as black pixels and not as an image without a
  // size.
  const unsigned w = std::max(view.width, 1u), h = std::max(view.height, 1u);
  // With video off, or fewer pixels than the size calls for, the picture stays black and pixels is
  // not read.
  const bool picture =
      view.video_enabled && view.pixels.size() >= std::size_t{view.width} * view.height;
  std::vector<std::uint32_t> now(std::size_t{w} * h, 0);
  if (picture && view.width > 0 && view.height > 0) {
    for (std::size_t i = 0; i < now.size(); ++i) now[i] = view.palette[view.pixels[i] & 15];
  }
  const std::string id = std::to_string(kImageId);
  if (!shown_ || place != place_ || w != width_ || h != height_) {
    // The old image goes first, since the new one takes the same id.
    if (shown_) Remove(out);
    std::string data;
    data.reserve(now.size() * 3);
    for (std::uint32_t c : now) AppendRgb(c, data);
    // Cursor positions count from 1, place from 0.
    out += "\x1b[" + std::to_string(place.row + 1) + ";" + std::to_string(place.col + 1) + "H";
    // Transmitted and placed over the cells at the cursor, which stays where it is.
    AppendCommand("a=T,q=2,f=24,o=z,i=" + id + ",s=" + std::to_string(w) +
                      ",v=" + std::to_string(h) + ",c=" + std::to_string(place.cols) +
                      ",r=" + std::to_string(place.rows) + ",C=1",
                  data, out);
    shown_ = true;
    place_ = place;
    width_ = w;
    height_ = h;
    pixels_ = std::move(now);
    return;
  }
  // The box starts inside out and its right and bottom edges are exclusive: changes at (3,2) and
  // (7,5) give x 3 to 8 and y 2 to 6, a 5 x 4 rectangle.
  unsigned x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      if (now[std::size_t{y} * w + x] == pixels_[std::size_t{y} * w + x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
  }
  // Still inside out, so no pixel differs and nothing is sent.
  if (x0 >= x1) return;
  std::string data;
  data.reserve(std::size_t{x1 - x0} * (y1 - y0) * 3);
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned x = x0; x < x1; ++x) AppendRgb(now[std::size_t{y} * w + x], data);
  // An edit of the image's first (only) frame: the rectangle replaced, the placement kept.
  AppendCommand("a=f,q=2,f=24,o=z,i=" + id + ",r=1,X=1,x=" + std::to_string(x0) +
                    ",y=" + std::to_string(y0) + ",s=" + std::to_string(x1 - x0) +
                    ",v=" + std::to_string(y1 - y0),
                data, out);
  pixels_ = std::move(now);
}

void KittyPicture::Remove(std::string& out) {
  if (!shown_) return;
  out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kImageId) + "\x1b\\";
  // The next Show then sends the whole picture, whatever pixels_ still holds.
  shown_ = false;
}

}  // namespace qx
