// Putting the frame into the window: drawn by the processor into the window's own surface,
// scaled to its place (frame.h), and after the first time only the rows that changed, so that
// a blinking cursor costs a few lines of the window and not a whole picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include <quorvantix/frontends/raster/frame.h>

namespace qx {

class WindowPicture {
 public:
  WindowPicture() = default;
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  ~WindowPicture();

  // Shows `frame` in `window`: all of it after Invalidate() or when the sizes changed, else
  // the rows that differ from the frame shown last, looked for among rows `first_row` up to
  // `end_row` (the caller knows the others are the same). False when the window has no surface.
  bool Show(SDL_Window* window, const Frame& frame, unsigned first_row = 0, unsigned end_row = ~0u);
  // The window's contents are lost (exposed, resized): the next Show draws everything.
  void Invalidate() { whole_ = true; }
  // Writes the window's picture, borders included, to a BMP file.
  bool Save(SDL_Window* window, const std::string& path) const;
  // Where the frame was put in the window last.
  const PictureRect& Place() const { return place_; }

 private:
  // Scales a frame that fits no whole multiple: enlarged dot for dot to the next multiple
  // above the size, then filtered down, which keeps the dots sharp but for their edges.
  void DrawFiltered(SDL_Surface* window, const Frame& frame, const SDL_Rect& dest);

  SDL_Surface* source_ = nullptr;         // the frame's pixels
  SDL_Surface* enlarged_ = nullptr;       // the frame at a whole multiple of its size
  SDL_Surface* filtered_ = nullptr;       // the filtered picture, for windows of another format
  const SDL_Surface* surface_ = nullptr;  // the window surface drawn into last
  PictureRect place_;
  std::vector<std::uint32_t> shown_;  // the frame as last drawn
  bool whole_ = true;
};

}  // namespace qx
