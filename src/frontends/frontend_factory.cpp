#include <quorvantix/frontends/frontend_factory.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/record/key_recording_frontend.h>
#include <quorvantix/frontends/record/recording_watcher.h>
#include <quorvantix/frontends/record/screenshot_watcher.h>
#include <quorvantix/frontends/screen_dumps.h>
#include <quorvantix/frontends/terminal/terminal_frontend.h>
#ifdef QX_HAVE_SDL2
#include <quorvantix/frontends/sdl/window_frontend.h>
#endif
#include <quorvantix/platform/machine.h>

namespace qx {

namespace {

// The terminal front end reads and writes the process's terminal, whatever the standard
// streams are.
bool HaveTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  termios modes{};
  const bool ok = tcgetattr(fd, &modes) == 0;
  ::close(fd);
  return ok;
}

std::unique_ptr<Frontend> BuildFrontend(const FrontendOptions& options, std::string& error) {
  switch (ResolveFrontendKind(options)) {
    case FrontendKind::kHeadless:
      return std::make_unique<HeadlessFrontend>(options.keys.value_or(std::vector<ScriptKey>{}));
    case FrontendKind::kTerminal:
      return MakeTerminalFrontend(options.colors, options.esc_timeout_ms, std::nullopt,
                                  options.graphics, options.warn, error);
    case FrontendKind::kWindow: {
#ifdef QX_HAVE_SDL2
      WindowOptions window;
      if (options.screenshot && !IsPngName(*options.screenshot))
        window.screenshot = options.screenshot;
      window.fullscreen = options.fullscreen;
      return WindowFrontend::Open(window, error);
#else
      error = "the window front end is not part of this build (it needs SDL2: libsdl2-dev)";
      return nullptr;
#endif
    }
    case FrontendKind::kAuto:
      break;
  }
  return nullptr;
}

}  // namespace

FrontendKind ResolveFrontendKind(const FrontendOptions& options) {
  if (options.kind != FrontendKind::kAuto) return options.kind;
  // A key script is typed by the headless front end.
  return !options.keys && HaveTerminal() ? FrontendKind::kTerminal : FrontendKind::kHeadless;
}

std::unique_ptr<Frontend> MakeFrontend(const FrontendOptions& options, std::string& error) {
  std::unique_ptr<Frontend> front = BuildFrontend(options, error);
  if (!front) return front;
  if (options.record_keys) {
    front = std::make_unique<KeyRecordingFrontend>(std::move(front), *options.record_keys,
                                                   [] { return Machine::Current().clock().Now(); });
  }
  if (options.dump_dir) front->Watch(std::make_unique<ScreenDumps>(*options.dump_dir));
  if (options.screenshot && IsPngName(*options.screenshot)) {
    front->Watch(std::make_unique<ScreenshotWatcher>(*options.screenshot));
  }
  if (options.recording.Any()) front->Watch(std::make_unique<RecordingWatcher>(options.recording));
  return front;
}

}  // namespace qx
