// Opening the window for a run, in a build with SDL2.
#include <quorvantix/frontends/record/screenshot_watcher.h>
#include <quorvantix/frontends/sdl/window_entry.h>
#include <quorvantix/frontends/sdl/window_frontend.h>

namespace qx {

std::unique_ptr<Frontend> OpenWindowFrontend(const FrontendOptions& options, std::string& error) {
  WindowOptions window;
  // A .png screenshot is the run's, written by a watcher for any front end.
  if (options.screenshot && !IsPngName(*options.screenshot)) window.screenshot = options.screenshot;
  window.fullscreen = options.own.Get<WindowChoices>().fullscreen;
  return WindowFrontend::Open(window, error);
}

}  // namespace qx
