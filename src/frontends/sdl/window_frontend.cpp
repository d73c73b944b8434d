// The SDL window: opening it, the event pump, and drawing only what changed.
#include <quorvantix/frontends/sdl/window_frontend.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/end_signals.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/printable_text.h>

namespace qx {

namespace {

// SDL's button mask as the mouse driver counts the buttons.
std::uint8_t ButtonsOf(std::uint32_t state) {
  return static_cast<std::uint8_t>(((state & SDL_BUTTON_LMASK) ? kMouseLeft : 0) |
                                   ((state & SDL_BUTTON_RMASK) ? kMouseRight : 0) |
                                   ((state & SDL_BUTTON_MMASK) ? kMouseMiddle : 0));
}

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::steady_clock;

// Waits until an event comes or `timeout` microseconds have passed (kUntilInput: no end). SDL's
// wait is not woken by a signal, so it waits in slices: a signal that asks the run to end
// (end_signals.h) ends the wait within one.
void WaitForEvent(Micros timeout) {
  constexpr Micros kSlice = 100'000;
  const auto end = steady_clock::now() + microseconds(std::max<Micros>(timeout, 0));
  for (;;) {
    Micros slice = kSlice;
    if (timeout != kUntilInput) {
      slice = std::min(slice, duration_cast<microseconds>(end - steady_clock::now()).count());
      if (slice <= 0) return;
    }
    // SDL waits in whole milliseconds: at least one, rounded up.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>((slice + 999) / 1000)) != 0) return;
    if (EndSignals::Pending() != 0) return;
  }
}

// When the connection to the X server breaks, the X library ends the process (exit). The exit's
// clean-up then destroys the window, and SDL would wait on the dead connection for an answer
// for ever, spinning, deaf to the signals that ask the run to end. The loss is noted first, so
// that the window and the video subsystem are left to the process's end.
using XIOErrorHandler = int (*)(void* display);
std::atomic<bool> g_display_lost{false};
XIOErrorHandler g_x_io_error_before = nullptr;

int OnDisplayLost(void* display) {
  g_display_lost = true;
  if (g_x_io_error_before) return g_x_io_error_before(display);
  std::exit(1);
}

void WatchForALostDisplay() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  // SDL brought the X library in; it is looked up at run time, so that the window needs no
  // build dependency of its own on it.
  using Setter = XIOErrorHandler (*)(XIOErrorHandler);
  if (auto* set = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))) {
    g_x_io_error_before = set(&OnDisplayLost);
  }
}

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const WindowOptions& options,
                                                     std::string& error) {
  // SIGINT and SIGTERM end the run as they end any program (the shell sees 128 + the signal),
  // not as a request to close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a Wayland session, SDL's try of Wayland only prints a complaint.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
  }
  const char* x_display = SDL_getenv("DISPLAY");
  const char* wayland_display = SDL_getenv("WAYLAND_DISPLAY");
  const bool no_desktop = !x_display && !wayland_display;
  const std::string no_display =
      "cannot open a window: there is no display (DISPLAY or WAYLAND_DISPLAY is not set)";
  // The display it tried, so that a wrong DISPLAY is seen at once.
  const std::string tried = wayland_display
                                ? " (Wayland display " + Printable(wayland_display) + ")"
                            : x_display ? " (display " + Printable(x_display) + ")"
                                        : "";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = no_desktop
                ? no_display
                : "cannot open a window on this display" + tried + ": " + Printable(SDL_GetError());
    return nullptr;
  }
  // Without a desktop SDL falls back to drivers that show nothing (dummy, evdev, offscreen);
  // those only serve when asked for by name (SDL_VIDEODRIVER), as the tests do.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "dummy" || driver == "evdev" || driver == "offscreen") &&
      (!asked || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = no_desktop ? no_display
                       : "cannot open a window on this display" + tried + ": it cannot be reached";
    return nullptr;
  }
  // The picture is drawn by the processor into the window's own surface. On X11 that surface is
  // shared memory the server shows by the changed rectangle; SDL's default would put it behind
  // an OpenGL texture, and presenting one with software GL costs a whole picture each time.
  if (driver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WatchForALostDisplay();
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
  SDL_Surface* surface = w->window_ ? SDL_GetWindowSurface(w->window_) : nullptr;
  if (!surface) {
    error = "cannot open a window on this display" + tried + ": " + Printable(SDL_GetError());
    return nullptr;  // the destructor closes what was opened
  }
  SDL_SetWindowMinimumSize(w->window_, 320, 200);
  if (options.fullscreen) {
    SDL_SetWindowFullscreen(w->window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    w->fullscreen_ = true;
  }
  SDL_StartTextInput();
  surface = SDL_GetWindowSurface(w->window_);
  if (surface != nullptr) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(w->window_);
  }
  return w;
}

WindowFrontend::WindowFrontend(Private, const WindowOptions& options) : options_(options) {}

WindowFrontend::~WindowFrontend() {
  if (g_display_lost) return;  // the connection is gone: nothing is left to close
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontend::Close() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void WindowFrontend::Start(const DisplayView& view) {
  Show(presenter_.ShowNow(view, steady_.Now()));
}

void WindowFrontend::Stop(const DisplayView& view, int) {
  if (!closed_) Show(presenter_.ShowNow(view, steady_.Now()));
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
        picture_.Invalidate();
        presenter_.Invalidate();
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      if ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
          (k.mod & KMOD_ALT) && !e.key.repeat) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        picture_.Invalidate();
        presenter_.Invalidate();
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
    case SDL_MOUSEMOTION:
      mouse_buttons_ = ButtonsOf(e.motion.state);
      Mouse(e.motion.x, e.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::uint8_t bit = ButtonsOf(SDL_BUTTON(e.button.button));
      mouse_buttons_ = static_cast<std::uint8_t>(
          e.type == SDL_MOUSEBUTTONDOWN ? mouse_buttons_ | bit : mouse_buttons_ & ~bit);
      Mouse(e.button.x, e.button.y);
      return;
    }
    default:
      return;
  }
}

void WindowFrontend::Mouse(int x, int y) {
  const PictureRect& place = picture_.Place();
  if (!mouse_in_use_ || place.w <= 0 || place.h <= 0) return;
  const auto cell = [](int at, int start, int size, unsigned cells) {
    const long c = static_cast<long>(at - start) * static_cast<long>(cells) / size;
    return static_cast<std::uint16_t>(std::clamp<long>(c, 0, static_cast<long>(cells) - 1));
  };
  const MouseReport r{cell(x, place.x, place.w, text_cols_), cell(y, place.y, place.h, text_rows_),
                      mouse_buttons_};
  if (mouse_.empty() || !(mouse_.back() == r)) mouse_.push_back(r);
}

void WindowFrontend::Pump(FrontendInput& in) {
  std::vector<KeyStroke> keys;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, keys);
  keys_.EndOfEvents(keys);
  // The lock flags follow the keyboard's own lights.
  const SDL_Keymod mod = SDL_GetModState();
  in.lock_mask = bda::kNumLock | bda::kCapsLock | bda::kScrollLock;
  in.lock_flags = static_cast<std::uint8_t>(((mod & KMOD_NUM) ? bda::kNumLock : 0) |
                                            ((mod & KMOD_CAPS) ? bda::kCapsLock : 0) |
                                            ((mod & KMOD_SCROLL) ? bda::kScrollLock : 0));
  for (const KeyStroke& k : keys) in.keys.push_back({k});
  in.mouse = std::exchange(mouse_, {});
  if (closed_ && window_) SDL_HideWindow(window_);
}

FrontendInput WindowFrontend::TakeInput(const InputRequest& request) {
  if (request.timeout != 0) WaitForEvent(request.timeout);
  FrontendInput in;
  Pump(in);
  return in;
}

std::optional<FrontendEnd> WindowFrontend::Ended() const {
  if (!closed_) return std::nullopt;
  return FrontendEnd{0, true};
}

void WindowFrontend::Show(const RasterShow& show, bool screenshot) {
  if (!show.show || !window_) return;
  picture_.Show(window_, presenter_.frame(), show.first_row, show.end_row);
  if (screenshot && options_.screenshot) {
    // Written aside and renamed, so that a reader never sees half a file.
    const std::string path = options_.screenshot->string();
    const std::string part = path + ".part";
    if (!picture_.Save(window_, part)) {
      NoteWriteFailure(path, std::string(SDL_GetError()));
    } else if (std::rename(part.c_str(), path.c_str()) != 0) {
      NoteWriteFailure(path, errno);
    }
  }
}

void WindowFrontend::Present(const DisplayView& view, int key_wait) {
  mouse_in_use_ = view.mouse_in_use;
  text_cols_ = std::max(1u, view.cols);
  text_rows_ = std::max(1u, view.rows);
  // At a key wait, the screenshot of the window when one is asked for: taken once the window
  // is on the desktop (before, a window system may hand back an undrawn buffer), once for each
  // wait.
  if (key_wait != 0 && options_.screenshot && exposed_ && key_wait != shot_for_key_wait_) {
    Show(presenter_.ShowNow(view, steady_.Now()), true);
    shot_for_key_wait_ = key_wait;
  }
  Show(presenter_.Present(view, key_wait, steady_.Now()));
}

std::optional<Micros> WindowFrontend::NextWake() const {
  // Looked at now and then, even with nothing on screen to change by itself.
  return std::clamp<Micros>(presenter_.NextChange(steady_.Now()).value_or(250'000), 1'000, 250'000);
}

}  // namespace qx
