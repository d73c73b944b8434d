// A graphics mode's picture shown in the terminal as an image (kitty or sixel), over the cells
// PlacePicture gives: drawn whole the first time and after the terminal lost it, afterwards
// only where the picture changed (kitty: the changed rectangle; sixel: the rows of cells it
// touches). The cursor is saved around each image, so the text drawing that follows is not
// thrown off by where the image left it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <quorvantix/frontends/terminal/graphics_probe.h>
#include <quorvantix/frontends/terminal/kitty_graphics.h>
#include <quorvantix/frontends/terminal/picture_place.h>
#include <quorvantix/frontends/terminal/terminal_io.h>
#include <quorvantix/platform/display_view.h>

namespace qx {

class TerminalImage {
 public:
  // `protocol` is kitty or sixel; `cell` the cell size the terminal reported (or none).
  TerminalImage(GraphicsProtocol protocol, CellSize cell) : protocol_(protocol), cell_(cell) {}

  // Appends what shows `view`'s picture in a terminal of `size`; the cells under it must be
  // blank.
  void Show(const DisplayView& view, TermSize size, std::string& out);
  // Appends what takes the image away before text is drawn again. The sixel image goes with
  // the text under it: the screen is cleared and drawn anew after it.
  void Hide(std::string& out);
  // The terminal lost what it showed (resized, continued): the next Show draws everything.
  void Forget();
  bool Shown() const { return shown_; }
  // Where the picture went last.
  const PicturePlace& place() const { return place_; }

 private:
  void ShowSixel(const DisplayView& view, const PicturePlace& place, std::string& out);

  GraphicsProtocol protocol_;
  CellSize cell_;
  bool shown_ = false;
  PicturePlace place_;
  KittyPicture kitty_;
  // Sixel: the picture last sent, as colours, to find the rows that changed.
  unsigned width_ = 0, height_ = 0;
  std::vector<std::uint32_t> sent_;
};

}  // namespace qx
