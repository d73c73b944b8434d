// Choosing and building the front end a run asks for.
#pragma once

#include <memory>
#include <string>

#include <quorvantix/export.h>
#include <quorvantix/frontends/frontend_options.h>
#include <quorvantix/platform/frontend.h>

namespace QUORVANTIX_API qx {

/// auto: the terminal when the process has one (/dev/tty opens) and no key script is given,
/// else headless.
FrontendKind ResolveFrontendKind(const FrontendOptions& options);
/// nullptr, with `error` set, when the kind cannot be built here. The front end comes with the
/// run's screen dumps when options.dump_dir is set.
std::unique_ptr<Frontend> MakeFrontend(const FrontendOptions& options, std::string& error);

}  // namespace qx
