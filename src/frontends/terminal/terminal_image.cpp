/*
 * Turns graphics frames into terminal image bytes, appended to the caller's string. Show settles
 * the place, removes an image that lies elsewhere, then passes the frame to the kitty picture or
 * to ShowSixel, which compares it with the colours last sent and encodes only the changed band.
 * Once Hide or Forget clears shown_, the next sixel frame goes out whole.
 */
#include <quorvantix/frontends/terminal/terminal_image.h>

#include <algorithm>

#include <quorvantix/frontends/terminal/sixel_encoder.h>

namespace qx {

namespace {

constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";

// Palette entries are looked up here, so a palette change alone counts as a changed picture. With
// video off or too few pixels the result stays all zero.
std::vector<std::uint32_t> Colours(const DisplayView& view) {
  std::vector<std::uint32_t> c(std::size_t{view.width} * view.height, 0);
  if (view.video_enabled && view.pixels.size() >= c.size())
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = view.palette[view.pixels[i] & 15];
  return c;
}

}  // namespace

void TerminalImage::Show(const DisplayView& view, TermSize size, std::string& out) {
  const PicturePlace place = PlacePicture(size.cols, size.rows, cell_);
  if (place.Empty() || view.width == 0 || view.height == 0) return;
  // Hide also clears shown_, so ShowSixel sends the whole picture at the new place.
  if (shown_ && place != place_) Hide(out);
  if (protocol_ == GraphicsProtocol::kKitty) {
    std::string body;
    kitty_.Show(view, place, body);
    if (!body.empty()) out.append(kSaveCursor).append(body).append(kRestoreCursor);
  } else {
    ShowSixel(view, place, out);
  }
  place_ = place;
  shown_ = true;
}

void TerminalImage::ShowSixel(const DisplayView& view, const PicturePlace& place,
                              std::string& out) {
  std::vector<std::uint32_t> now = Colours(view);
  // sent_ is compared row by row only when it holds a picture of these dimensions; otherwise its
  // offsets would not match.
  const bool whole = !shown_ || view.width != width_ || view.height != height_;
  // The rows of the picture that changed, then the rows of cells that show them.
  unsigned y0 = 0, y1 = view.height;
  if (!whole) {
    auto same = [&](unsigned y) {
      const auto offset = static_cast<std::ptrdiff_t>(std::size_t{y} * view.width);
      const auto row = now.begin() + offset;
      return std::equal(row, row + view.width, sent_.begin() + offset);
    };
    while (y0 < y1 && same(y0)) ++y0;
    while (y1 > y0 && same(y1 - 1)) --y1;
    if (y0 == y1) return;
  }
  const unsigned height = place.PixelHeight();
  // The first and last dot rows showing picture rows y0 and y1 - 1, widened to whole cells.
  unsigned d0 = 0, d1 = height;
  while (d0 < height && ScaledSource(d0, height, view.height) < y0) ++d0;
  while (d1 > d0 && ScaledSource(d1 - 1, height, view.height) >= y1) --d1;
  // With cells 16 dots high, changed dots 20 to 39 (d1 is 40) give r0 = 1 and r1 = 55 / 16 = 3, so
  // dot rows 16 to 47 are encoded.
  const unsigned r0 = d0 / place.cell.height;
  const unsigned r1 = (d1 + place.cell.height - 1) / place.cell.height;
  out.append(kSaveCursor);
  // Cursor positions count from 1, the place from 0.
  out += "\x1b[" + std::to_string(place.row + r0 + 1) + ";" + std::to_string(place.col + 1) + "H";
  out +=
      EncodeSixel(view, place.PixelWidth(), height, r0 * place.cell.height, r1 * place.cell.height);
  out.append(kRestoreCursor);
  width_ = view.width;
  height_ = view.height;
  sent_ = std::move(now);
}

void TerminalImage::Hide(std::string& out) {
  if (protocol_ == GraphicsProtocol::kKitty) kitty_.Remove(out);
  Forget();
}

void TerminalImage::Forget() {
  shown_ = false;
  kitty_.Forget();
  sent_.clear();
}

}  // namespace qx
