// What a run asks of its front end: which one, and the choices of each.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/key_script.h"
#include "frontends/terminal/graphics_choice.h"

namespace qx {

/// The terminal's ways of showing colours (frontends/terminal/colors.h).
enum class ColorMode;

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
  /// Window: its picture is written to this BMP file at every key wait.
  std::optional<std::filesystem::path> screenshot;
  bool fullscreen = false;  ///< window: start in full screen
};

}  // namespace qx
