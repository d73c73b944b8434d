// Choosing and building the front end a run asks for.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/key_script.h"
#include "frontends/terminal/colors.h"
#include "frontends/terminal/graphics_probe.h"
#include "platform/frontend.h"

namespace qx {

enum class FrontendKind { kAuto, kTerminal, kWindow, kHeadless };

struct FrontendOptions {
  FrontendKind kind = FrontendKind::kAuto;
  std::optional<std::vector<ScriptKey>> keys;  // a key script, when one was given
  std::optional<std::filesystem::path> dump_dir;
  std::optional<ColorMode> colors;                  // terminal: unset means as the terminal says
  std::optional<unsigned> esc_timeout_ms;           // terminal: how long a lone Esc waits for more
  GraphicsChoice graphics = GraphicsChoice::kAuto;  // terminal: how graphics modes are shown
  // Told of what the user should know before the screen opens (a TERM taken as xterm).
  std::function<void(const std::string&)> warn;
  // Window: its picture is written to this BMP file at every key wait.
  std::optional<std::filesystem::path> screenshot;
  bool fullscreen = false;  // window: start in full screen
};

// auto: the terminal when the process has one (/dev/tty opens) and no key script is given,
// else headless.
FrontendKind ResolveFrontendKind(const FrontendOptions& options);
// nullptr, with `error` set, when the kind cannot be built here.
std::unique_ptr<Frontend> MakeFrontend(const FrontendOptions& options, std::string& error);

}  // namespace qx
