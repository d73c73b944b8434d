// What a run asks of its front end: which one, and the choices of each.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/frontends/color_mode.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/record/recording_options.h>
#include <quorvantix/frontends/terminal/graphics_choice.h>

namespace QUORVANTIX_API qx {

enum class FrontendKind { kAuto, kTerminal, kWindow, kHeadless };

struct FrontendOptions {
  FrontendKind kind = FrontendKind::kAuto;
  std::optional<std::vector<ScriptKey>> keys;  ///< a key script, when one was given
  /// The run's screen dumps are written here, whatever the front end (ScreenDumps).
  std::optional<std::filesystem::path> dump_dir;
  std::optional<ColorMode> colors;         ///< terminal: unset means as the terminal says
  std::optional<unsigned> esc_timeout_ms;  ///< terminal: how long a lone Esc waits for more
  GraphicsChoice graphics = GraphicsChoice::kAuto;  ///< terminal: how graphics modes are shown
  /// Told of what the user should know before the screen opens (a TERM taken as xterm).
  std::function<void(const std::string&)> warn;
  /// At every key wait the screen is written to this file: a PNG of the window's raster when
  /// the name ends in .png (any front end), else the window's picture as BMP (the window only).
  std::optional<std::filesystem::path> screenshot;
  bool fullscreen = false;  ///< window: start in full screen
  /// The run's recordings, whatever the front end (RecordingWatcher).
  RecordingOptions recording;
  /// The keys typed on the terminal's or the window's keyboard are written to this key script.
  std::optional<std::filesystem::path> record_keys;
};

}  // namespace qx
