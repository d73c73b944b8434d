// The SDL window: opening it, the event pump, drawing only what changed, and the waits.
#include "platform/frontends/sdl/window_frontend.h"

#include <algorithm>
#include <cstdio>

#include "platform/bda.h"
#include "platform/display_view.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace qx {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A VGA blinks text every 32 frames and the cursor every 16, at 70 frames a second.
constexpr microseconds kTextBlinkHalf{228'571};
constexpr microseconds kCursorBlinkHalf{114'286};
constexpr microseconds kFrameInterval{16'667};  // at most 60 pictures a second
// A program polling the keyboard in a loop is let sleep this long per empty poll.
constexpr unsigned kPollNapMs = 10;
// The last stretch of a delay is slept exactly by the clock instead of waiting for events.
constexpr Micros kExactSleep = 2'000;

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const WindowOptions& options,
                                                     std::string& error) {
  // Without a Wayland session, SDL's try of Wayland only prints a complaint.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
  }
  const bool no_desktop = !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
  const std::string no_display =
      "cannot open a window: there is no display (DISPLAY or WAYLAND_DISPLAY is not set)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = no_desktop ? no_display : std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Without a desktop SDL falls back to drivers that show nothing (dummy, evdev, offscreen);
  // those only serve when asked for by name (SDL_VIDEODRIVER), as the tests do.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "dummy" || driver == "evdev" || driver == "offscreen") &&
      (!asked || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = no_display;
    return nullptr;
  }
  auto w = std::make_unique<WindowFrontend>(Private{}, options);
  // The picture of the start-up mode (80 x 25 in 9 x 16 cells) at twice its size where the
  // desktop has room, else at its own size.
  int width = 720, height = 400;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * width &&
      usable.h >= 2 * height) {
    width *= 2;
    height *= 2;
  }
  w->window_ = SDL_CreateWindow("Quorvantix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE);
  if (w->window_) {
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->window_ || !w->renderer_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;  // the destructor closes what was opened
  }
  SDL_SetWindowMinimumSize(w->window_, 320, 200);
  if (options.fullscreen) {
    SDL_SetWindowFullscreen(w->window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    w->fullscreen_ = true;
  }
  SDL_StartTextInput();
  SDL_SetRenderDrawColor(w->renderer_, 0, 0, 0, 255);
  SDL_RenderClear(w->renderer_);
  SDL_RenderPresent(w->renderer_);
  return w;
}

WindowFrontend::WindowFrontend(Private, const WindowOptions& options) : options_(options) {}

WindowFrontend::~WindowFrontend() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontend::Close() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  enlarged_ = nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void WindowFrontend::Start(Machine& m) {
  Refresh(m, true);
}

void WindowFrontend::Stop(Machine& m, int) {
  if (!closed_) Refresh(m, true);
  Close();
}

void WindowFrontend::HandleEvent(const SDL_Event& e, std::vector<KeyStroke>& keys) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        dirty_ = true;
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      if ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
          (k.mod & KMOD_ALT) && !e.key.repeat) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        dirty_ = true;
        return;
      }
      keys_.KeyDown(k.scancode, k.sym, k.mod, keys);
      return;
    }
    case SDL_KEYUP:
      keys_.KeyUp(e.key.keysym.scancode, keys);
      return;
    case SDL_TEXTINPUT:
      keys_.Text(e.text.text, static_cast<std::uint16_t>(SDL_GetModState()), keys);
      return;
    default:
      return;
  }
}

void WindowFrontend::Pump(Machine& m) {
  std::vector<KeyStroke> keys;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, keys);
  keys_.EndOfEvents(keys);
  // The lock flags follow the keyboard's own lights.
  const SDL_Keymod mod = SDL_GetModState();
  BiosKeyboard& kb = m.keyboard();
  kb.SetFlag(bda::kNumLock, (mod & KMOD_NUM) != 0);
  kb.SetFlag(bda::kCapsLock, (mod & KMOD_CAPS) != 0);
  kb.SetFlag(bda::kScrollLock, (mod & KMOD_SCROLL) != 0);
  for (const KeyStroke& k : keys) kb.Press(k);
  if (closed_) {
    SDL_HideWindow(window_);
    Halt(0);
  }
}

void WindowFrontend::Refresh(Machine& m, bool force, bool screenshot) {
  const DisplayView view = ViewDisplay(m);
  // A phase of the blink matters only while something on the screen blinks.
  text_blinks_ = false;
  if (view.blink && view.video_enabled && !view.graphics) {
    for (std::size_t i = 1; i < view.cells.size() && !text_blinks_; i += 2) {
      text_blinks_ = (view.cells[i] & 0x80) != 0;
    }
  }
  cursor_blinks_ = !view.cursor_hidden && view.video_enabled && !view.graphics;
  const auto since = steady_clock::now() - epoch_;
  const BlinkPhase phase{!text_blinks_ || (since / kTextBlinkHalf) % 2 == 0,
                         !cursor_blinks_ || (since / kCursorBlinkHalf) % 2 == 0};
  const bool changed = !shown_.Matches(view) || phase.text_on != shown_phase_.text_on ||
                       phase.cursor_on != shown_phase_.cursor_on;
  if (!changed && !dirty_ && !force && !screenshot) return;
  if (!force && !screenshot && steady_clock::now() - last_present_ < kFrameInterval) {
    dirty_ = true;  // held back: drawn when the frame interval has passed
    return;
  }
  if (changed || frame_.pixels.empty()) {
    const unsigned char_height = m.memory().Read16(bda::kBase + bda::kCharHeight);
    RenderDisplay(view, LayoutFor(view, m.adapter(), char_height), phase, frame_);
    shown_.Take(view);
    shown_phase_ = phase;
  }
  Present(screenshot);
}

void WindowFrontend::Present(bool screenshot) {
  if (!renderer_) return;
  if (!texture_ || texture_w_ != frame_.width || texture_h_ != frame_.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 static_cast<int>(frame_.width), static_cast<int>(frame_.height));
    if (!texture_) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texture_w_ = frame_.width;
    texture_h_ = frame_.height;
  }
  SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(),
                    static_cast<int>(frame_.width * sizeof(std::uint32_t)));
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureRect fit = FitFrame(frame_, w, h);
  const SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  CopyScaled(dest);
  if (screenshot && options_.screenshot && w > 0 && h > 0) {
    // Read back before presenting: afterwards the back buffer's contents are undefined.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                     shot->pitch) == 0) {
      // Written aside and renamed, so that a reader never sees half a file.
      const std::string path = options_.screenshot->string();
      const std::string part = path + ".part";
      if (SDL_SaveBMP(shot, part.c_str()) == 0) std::rename(part.c_str(), path.c_str());
    }
    if (shot) SDL_FreeSurface(shot);
  }
  SDL_RenderPresent(renderer_);
  last_present_ = steady_clock::now();
  dirty_ = false;
}

void WindowFrontend::CopyScaled(const SDL_Rect& dest) {
  // Whole multiples of the frame are copied dot for dot. Other sizes (the 4:3 shape, a window
  // smaller than the picture) would give dots of uneven widths that way, or blur them if
  // filtered: the frame is first enlarged dot for dot to the next whole multiple above the
  // size and then filtered down, which keeps the dots sharp but for their edges.
  const unsigned fw = frame_.width, fh = frame_.height;
  const unsigned kx = std::max(1u, (static_cast<unsigned>(dest.w) + fw - 1) / fw);
  const unsigned ky = std::max(1u, (static_cast<unsigned>(dest.h) + fh - 1) / fh);
  const bool exact =
      static_cast<unsigned>(dest.w) == kx * fw && static_cast<unsigned>(dest.h) == ky * fh;
  if (!exact && (kx > 1 || ky > 1)) {
    if (!enlarged_ || enlarged_w_ != kx * fw || enlarged_h_ != ky * fh) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                    static_cast<int>(kx * fw), static_cast<int>(ky * fh));
      enlarged_w_ = kx * fw;
      enlarged_h_ = ky * fh;
      if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    }
    if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, enlarged_, nullptr, &dest);
      return;
    }
  }
  SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
}

unsigned WindowFrontend::MsToNextChange() const {
  const auto now = steady_clock::now();
  const auto since = duration_cast<microseconds>(now - epoch_);
  microseconds next{250'000};
  if (cursor_blinks_) next = std::min(next, kCursorBlinkHalf - since % kCursorBlinkHalf);
  if (text_blinks_) next = std::min(next, kTextBlinkHalf - since % kTextBlinkHalf);
  if (dirty_) {
    next = std::min<microseconds>(
        next, duration_cast<microseconds>(last_present_ + kFrameInterval - now));
  }
  const auto ms = duration_cast<milliseconds>(next + microseconds{999}).count();
  return static_cast<unsigned>(std::clamp<long long>(ms, 1, 250));
}

void WindowFrontend::Nap(unsigned ms) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

void WindowFrontend::WaitClosed(Machine& m, WaitKind kind, Micros until) {
  switch (kind) {
    case WaitKind::kDelay:
      // Nobody is watching any more: the exit procedures' pauses pass at once.
      if (m.clock().IsVirtual()) m.clock().AdvanceTo(until);
      return;
    case WaitKind::kKeyPoll:
      return;
    case WaitKind::kKeyRead:
    case WaitKind::kKeyPollLoop:
      Halt(0);  // no key can come
  }
}

void WindowFrontend::Wait(Machine& m, WaitKind kind, Micros until) {
  if (closed_) {
    WaitClosed(m, kind, until);
    return;
  }
  switch (kind) {
    case WaitKind::kKeyPoll:
      Pump(m);
      Refresh(m, false);
      return;
    case WaitKind::kKeyPollLoop:
      Pump(m);
      Refresh(m, false);
      if (m.keyboard().Empty()) {
        Nap(std::min(kPollNapMs, MsToNextChange()));
        Pump(m);
      }
      return;
    case WaitKind::kKeyRead: {
      Pump(m);
      if (!m.keyboard().Empty()) {
        Refresh(m, false);
        return;
      }
      // The screenshot is taken once the window is on the desktop (before, a window system
      // may hand back an undrawn buffer).
      bool screenshot_due = options_.screenshot.has_value();
      while (true) {
        Refresh(m, screenshot_due && exposed_, screenshot_due && exposed_);
        if (exposed_) screenshot_due = false;
        Nap(MsToNextChange());
        Pump(m);
        if (!m.keyboard().Empty()) {
          Refresh(m, false);
          return;
        }
      }
    }
    case WaitKind::kDelay:
      while (true) {
        Pump(m);
        Refresh(m, false);
        Clock& clock = m.clock();
        if (clock.IsVirtual()) {
          clock.AdvanceTo(until);
          return;
        }
        const Micros left = until - clock.Now();
        if (left <= 0) return;
        if (left <= kExactSleep) {
          clock.AdvanceTo(until);
          return;
        }
        Nap(std::min<unsigned>(static_cast<unsigned>((left - kExactSleep) / 1000) + 1,
                               MsToNextChange()));
      }
  }
}

}  // namespace qx
