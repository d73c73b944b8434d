// The window front end: the emulated display in an SDL window, drawn with the PC fonts and
// palette, text scaled to the window by whole steps where it fits and graphics modes in the
// 4:3 shape of the PC display, with blink, the cursor,
// Alt+Enter for full screen, and the PC keyboard by physical key. Closing the window ends the
// run as the program's own Halt(0) would: the front end reports the end with exit code 0 and
// nobody left to see the display, so the exit procedures run with their pauses skipped.
// SIGINT and SIGTERM end it as they end any program.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <quorvantix/frontends/raster/raster_presenter.h>
#include <quorvantix/frontends/raster/steady_micros.h>
#include <quorvantix/frontends/sdl/sdl_keys.h>
#include <quorvantix/frontends/sdl/window_picture.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

struct WindowOptions {
  // When set, the window's picture is written to this BMP file at every key wait (a read, or a
  // program polling the keyboard with nothing else to do).
  std::optional<std::filesystem::path> screenshot;
  bool fullscreen = false;
};

class WindowFrontend final : public Frontend {
 public:
  // Opens the window; nullptr with `error` set when there is no display to open it on.
  static std::unique_ptr<WindowFrontend> Open(const WindowOptions& options, std::string& error);
  ~WindowFrontend() override;

  void Start(const DisplayView& view) override;
  void Stop(const DisplayView& view, int exit_code) override;
  void Present(const DisplayView& view, int key_wait) override;
  FrontendInput TakeInput(const InputRequest& request) override;
  bool HasMouse() const override { return true; }
  std::optional<Micros> NextWake() const override;
  std::optional<FrontendEnd> Ended() const override;

  // The picture as last drawn (at the emulated display's own size), and whether the user has
  // closed the window.
  const Frame& frame() const { return presenter_.frame(); }
  bool Closed() const { return closed_; }
  SDL_Window* window() const { return window_; }

  struct Private {};
  explicit WindowFrontend(Private, const WindowOptions& options);

 private:
  void Pump(FrontendInput& in);
  void HandleEvent(const SDL_Event& e, std::vector<KeyStroke>& keys);
  // The mouse at (x, y) of the window, with the buttons now down, as the PC screen's cell,
  // while the program uses the mouse.
  void Mouse(int x, int y);
  // Shows the picture when the presenter says so; a screenshot is taken of it when `screenshot`
  // is set.
  void Show(const RasterShow& show, bool screenshot = false);
  void Close();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  WindowPicture picture_;
  KeyTranslator keys_;
  RasterPresenter presenter_;
  SteadyMicros steady_;  // the time the picture is paced and blinks by
  bool closed_ = false;
  bool exposed_ = false;  // the desktop has shown the window
  bool fullscreen_ = false;
  int shot_for_key_wait_ = 0;                 // the key wait whose screenshot is written
  bool mouse_in_use_ = false;                 // the program reads the mouse
  std::uint8_t mouse_buttons_ = 0;            // the buttons down
  unsigned text_cols_ = 80, text_rows_ = 25;  // the PC screen's cells, as last shown
  std::vector<MouseReport> mouse_;            // reported since the last TakeInput
};

}  // namespace qx
