/*
 * Settles the automatic choice of front end first, then builds the one chosen; a kind that cannot
 * be built gives a null pointer.
 */
#include "platform/frontends/frontend_factory.h"

#include <unistd.h>

#include "platform/frontends/headless.h"
#include "platform/frontends/terminal/terminal_frontend.h"

namespace qx {

FrontendKind ResolveFrontendKind(FrontendKind kind) {
  if (kind != FrontendKind::kAuto) return kind;
  // Both input and output must be a terminal: with either one redirected, say into a pipe, the run
  // goes headless.
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? FrontendKind::kTerminal
                                                       : FrontendKind::kHeadless;
}

std::unique_ptr<Frontend> MakeFrontend(const FrontendOptions& options, std::string& error) {
  switch (ResolveFrontendKind(options.kind)) {
    case FrontendKind::kHeadless:
      return std::make_unique<HeadlessFrontend>(options.keys.value_or(std::vector<ScriptKey>{}),
                                                options.dump_dir);
    case FrontendKind::kTerminal:
      return MakeTerminalFrontend(options.colors, options.esc_timeout_ms, options.dump_dir, error);
    case FrontendKind::kWindow:
      error = "the window front end is not part of this build";
      return nullptr;
    // The resolver has already replaced kAuto, so this case only completes the switch.
    case FrontendKind::kAuto:
      break;
  }
  return nullptr;
}

}  // namespace qx
