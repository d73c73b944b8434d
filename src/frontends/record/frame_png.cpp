// PNG pictures of the raster.
#include <quorvantix/frontends/record/frame_png.h>

#include <algorithm>
#include <vector>

#include <quorvantix/frontends/png_writer.h>

namespace qx {

// Turns a frame into a palette PNG, numbering the colours in the order they first appear and
// giving up with an empty string at the 257th. ScreenPng draws the view into a fresh frame and
// passes it through here.
std::string EncodeFramePng(const Frame& frame) {
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices(frame.pixels.size());
  std::uint32_t last = 0;
  std::uint8_t last_index = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    // The top byte is dropped, so pixels that differ only there share an entry.
    const std::uint32_t c = frame.pixels[i] & 0xFFFFFF;
    // Runs of one colour reuse the last index and skip the palette search.
    if (!have_last || c != last) {
      const auto at = std::find(palette.begin(), palette.end(), c);
      if (at == palette.end()) {
        if (palette.size() == 256) return {};
        palette.push_back(c);
      }
      last = c;
      last_index =
          static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
      have_last = true;
    }
    indices[i] = last_index;
  }
  // A frame without pixels still gets one palette entry.
  if (palette.empty()) palette.push_back(0);
  return EncodePng(frame.width, frame.height, indices, palette);
}

std::string ScreenPng(const DisplayView& view, const TextLayout& layout) {
  Frame frame;
  RenderDisplay(view, layout, BlinkPhase{}, frame);
  return EncodeFramePng(frame);
}

}  // namespace qx
