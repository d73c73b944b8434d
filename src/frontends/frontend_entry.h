// A front end as it describes itself to the registry (frontend_factory.h): its name and words
// for --frontend, the option rows of its own, how it is made, and what it does with the run's
// shared options. Each front end has one entry, in its own folder; the registry lists them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/frontends/frontend_options.h>
#include <quorvantix/frontends/option_row.h>
#include <quorvantix/platform/frontend.h>

namespace QUORVANTIX_API qx {

using FrontendOptionRow = OptionRow<FrontendOptions>;

struct FrontendOption {
  FrontendOptionRow row;
  // Refused unless this front end is the one chosen; else given to any run (--colors also
  // colours the cast recording).
  bool only_for_it = false;
};

struct FrontendEntry {
  std::string_view name;                         // as --frontend names it
  std::string_view help;                         // what it is, in --frontend's list
  std::span<const FrontendOption> options = {};  // in the order --help lists them
  // Nullptr with `error` set when it cannot be had here (no terminal, no display, not built).
  std::unique_ptr<Frontend> (*make)(const FrontendOptions& options, std::string& error) = nullptr;
  // Whether auto takes it, asked in the registry's order; nullptr: auto takes it only for a key
  // script, when it types one. `auto_help` says when, for --frontend's list.
  bool (*auto_takes)() = nullptr;
  std::string_view auto_help = {};
  // A person types the keys (--record-keys writes them down); else they are the key script's
  // (--keys).
  bool keyboard = true;
  bool virtual_time = false;     // its runs are on the virtual clock unless --real-time
  bool dumps = true;             // the screen dumps of --dump-dir are for it
  bool bmp_screenshots = false;  // --screenshot of a name that is not .png is its picture, as BMP
};

struct FrontendRegistration {
  const FrontendEntry& (*entry)();
  Frontend::AudioOpener audio = nullptr;  // how the speaker is heard; nullptr: as it says itself
};

// The front ends of this build, in the order --frontend lists them and auto tries them: one line
// each in the build's list (frontend_list.cpp; the web page's web/web_frontend_list.cpp).
std::span<const FrontendRegistration> RegisteredFrontends();

}  // namespace qx
