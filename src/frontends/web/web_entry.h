// The web page's front end as the registry knows it (frontend_entry.h): the page's only one.
#pragma once

#include <quorvantix/frontends/frontend_entry.h>

namespace qx {

const FrontendEntry& WebEntry();

}  // namespace qx
