// The terminal front end as the registry knows it (frontend_entry.h), with the choices of its
// own options.
#pragma once

#include <optional>

#include <quorvantix/export.h>
#include <quorvantix/frontends/frontend_entry.h>
#include <quorvantix/frontends/terminal/graphics_choice.h>

namespace QUORVANTIX_API qx {

// What --esc-timeout and --graphics chose (FrontendChoices); --colors is the run's colors.
struct TerminalChoices {
  std::optional<unsigned> esc_timeout_ms;  // how long a lone Esc waits for more
  GraphicsChoice graphics = GraphicsChoice::kAuto;
};

const FrontendEntry& TerminalEntry();

}  // namespace qx
