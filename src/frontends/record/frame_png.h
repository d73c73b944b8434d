// Pictures of the screen as PNG files: the window front end's raster of the display (text
// screens in the adapter's font and palette, graphics modes from their picture), with the
// colours gathered into a palette image.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

// The PNG file of `frame`; empty when it has more than 256 colours (no raster picture has).
std::string EncodeFramePng(const Frame& frame);

// The display as the window shows it in the visible half of the blinks (blinking text and the
// cursor shown).
std::string ScreenPng(const DisplayView& view, const TextLayout& layout);

// ScreenPng for the screens of a run one after another (the screen dumps, a screenshot at every
// key wait): a text row is drawn and compressed the first time it is seen and kept, so that the
// rows a screen shares with earlier ones cost next to nothing.
class ScreenPngEncoder {
 public:
  std::string Encode(const DisplayView& view, const TextLayout& layout);

 private:
  // What every row of a text screen is drawn with besides its cells and the cursor.
  struct RowLook {
    unsigned cols = 0, char_width = 0, dot_width = 0, font_height = 0;
    bool mono = false, blink = false;
    friend bool operator==(const RowLook&, const RowLook&) = default;
  };
  struct Row {
    std::string deflated;
    std::uint32_t adler = 0;
  };
  const Row& RowOf(const DisplayView& view, const TextLayout& layout, unsigned row);

  RowLook look_;
  std::unordered_map<std::string, Row> rows_;  // by cells and cursor mark
  std::vector<std::uint8_t> dots_, raw_;
};

}  // namespace qx
