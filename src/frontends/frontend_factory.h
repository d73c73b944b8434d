// The registry of front ends: each front end describes itself in an entry of its own
// (frontend_entry.h) and is registered once in the build's list (RegisteredFrontends), with how
// its speaker is heard. The command line, the choice of auto and the making of a run's front
// end know the front ends only through it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/frontends/frontend_entry.h>
#include <quorvantix/frontends/frontend_options.h>
#include <quorvantix/platform/frontend.h>

namespace QUORVANTIX_API qx {

// The registered front end of that name, or nullptr.
const FrontendRegistration* FindFrontend(std::string_view name);
// The front end `options` name, auto settled: with a key script (`key_script`, whether it has
// been read yet or not) the first that types one, else the first whose entry auto takes
// (the terminal when the process has one, else headless). Nullptr for a name not registered.
const FrontendRegistration* ResolveFrontend(const FrontendOptions& options, bool key_script);
// What auto does, for --frontend's list.
std::string AutoFrontendHelp();
// The front end that shows the run, heard as registered, with the watchers the options ask
// for (screen dumps, screenshot, recordings) and its keys written down with --record-keys.
// Nullptr, with `error` set, when it cannot be made here.
std::unique_ptr<Frontend> MakeFrontend(const FrontendOptions& options, std::string& error);

}  // namespace qx
