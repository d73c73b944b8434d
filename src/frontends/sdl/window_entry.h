// The window front end as the registry knows it (frontend_entry.h), with the choices of its own
// options. The entry is built with or without SDL2; without it, the window cannot be opened.
#pragma once

#include <memory>
#include <string>

#include <quorvantix/export.h>
#include <quorvantix/frontends/frontend_entry.h>

namespace QUORVANTIX_API qx {

// What --fullscreen chose (FrontendChoices).
struct WindowChoices {
  bool fullscreen = false;
};

const FrontendEntry& WindowEntry();

// The window for a run with these options (a BMP --screenshot, WindowChoices); nullptr with
// `error` set when there is no display, or no SDL2 in this build.
std::unique_ptr<Frontend> OpenWindowFrontend(const FrontendOptions& options, std::string& error);

}  // namespace qx
