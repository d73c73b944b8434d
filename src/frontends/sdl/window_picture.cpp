// The frame drawn into the window surface, by changed rows where the scale allows.
#include <quorvantix/frontends/sdl/window_picture.h>

#include <algorithm>

#include <quorvantix/frontends/raster/changed_rows.h>

namespace qx {

namespace {

// The pointer is taken by reference and left null, so a second call does nothing and the callers
// see an empty slot to fill again.
void Free(SDL_Surface*& s) {
  if (s) SDL_FreeSurface(s);
  s = nullptr;
}

// `s` as a surface of w x h in the frame's format, made anew when its size differs.
SDL_Surface* Sized(SDL_Surface*& s, int w, int h) {
  // A surface of the right size is kept from draw to draw; the result is null when a new one
  // cannot be made, which the callers test.
  if (s && (s->w != w || s->h != h)) Free(s);
  if (!s) s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  return s;
}

}  // namespace

WindowPicture::~WindowPicture() {
  Free(source_);
  Free(enlarged_);
  Free(filtered_);
}

bool WindowPicture::Show(SDL_Window* window, const Frame& frame, unsigned first_row,
                         unsigned end_row) {
  SDL_Surface* win = window ? SDL_GetWindowSurface(window) : nullptr;
  // The sizes are divisors further down, so an empty frame has to leave here.
  if (!win || frame.width == 0 || frame.height == 0) return false;
  const int fw = static_cast<int>(frame.width), fh = static_cast<int>(frame.height);
  // source_ borrows the frame's pixels without a copy, so it is wrapped anew when the pixel
  // storage has moved or the size differs.
  if (!source_ || source_->pixels != frame.pixels.data() || source_->w != fw || source_->h != fh) {
    Free(source_);
    source_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels.data()),
                                                 fw, fh, 32, fw * 4, SDL_PIXELFORMAT_RGB888);
    if (!source_) return false;
    whole_ = true;
  }
  const PictureRect place = FitFrame(frame, win->w, win->h);
  // shown_ must have the frame's size before rows are compared, and a new place would leave old
  // picture where the borders belong.
  if (win != surface_ || place != place_ || shown_.size() != frame.pixels.size()) whole_ = true;
  surface_ = win;
  place_ = place;
  // The axes may have different whole factors: 640x400 placed at 1280x1200 is exact, with 2 across
  // and 3 down.
  const bool exact = place.w % fw == 0 && place.h % fh == 0 && place.w > 0 && place.h > 0;

  int y0 = 0, y1 = fh;
  if (!whole_) {
    const RowBand band = ChangedRows(frame, shown_, {first_row, end_row});
    if (band.Empty()) return true;
    // The filter blends neighbouring rows: a filtered picture is drawn whole.
    if (exact) {
      y0 = static_cast<int>(band.first);
      y1 = static_cast<int>(band.end);
    }
  }
  if (whole_) SDL_FillRect(win, nullptr, SDL_MapRGB(win->format, 0, 0, 0));
  const SDL_Rect dest{place.x, place.y, place.w, place.h};
  SDL_Rect changed = dest;
  if (exact) {
    const int ky = place.h / fh;
    SDL_Rect from{0, y0, fw, y1 - y0};
    changed = {place.x, place.y + y0 * ky, place.w, (y1 - y0) * ky};
    // SDL writes the clipped rectangle back into the one it is given, so it gets a copy and the
    // update below still has the full band.
    SDL_Rect to = changed;
    SDL_BlitScaled(source_, &from, win, &to);
  } else {
    DrawFiltered(win, frame, dest);
  }
  shown_.resize(frame.pixels.size());
  std::copy(frame.pixels.begin() + std::ptrdiff_t{y0} * fw,
            frame.pixels.begin() + std::ptrdiff_t{y1} * fw,
            shown_.begin() + std::ptrdiff_t{y0} * fw);
  if (whole_) {
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  }
  whole_ = false;
  return true;
}

void WindowPicture::DrawFiltered(SDL_Surface* win, const Frame& frame, const SDL_Rect& dest) {
  const int fw = static_cast<int>(frame.width), fh = static_cast<int>(frame.height);
  // Rounded up: 640x400 shown at 900x675 gives (900 + 639) / 640 = 2 and (675 + 399) / 400 = 2, so
  // it is enlarged to 1280x800 and filtered down from there.
  const int kx = std::max(1, (dest.w + fw - 1) / fw), ky = std::max(1, (dest.h + fh - 1) / fh);
  SDL_Surface* from = source_;
  if (kx > 1 || ky > 1) {
    if (!Sized(enlarged_, kx * fw, ky * fh)) return;
    SDL_BlitScaled(source_, nullptr, enlarged_, nullptr);
    from = enlarged_;
  }
  if (win->format->format == SDL_PIXELFORMAT_RGB888) {
    SDL_SoftStretchLinear(from, nullptr, win, &dest);
    return;
  }
  // The filter works within one format; the window's own is reached by a plain copy.
  if (!Sized(filtered_, dest.w, dest.h)) return;
  SDL_SoftStretchLinear(from, nullptr, filtered_, nullptr);
  SDL_Rect to = dest;
  SDL_BlitSurface(filtered_, nullptr, win, &to);
}

bool WindowPicture::Save(SDL_Window* window, const std::string& path) const {
  SDL_Surface* win = window ? SDL_GetWindowSurface(window) : nullptr;
  return win && SDL_SaveBMP(win, path.c_str()) == 0;
}

}  // namespace qx
