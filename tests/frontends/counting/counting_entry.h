// A front end that counts the pictures it is given to present: check-new-frontend (beside)
// adds it to a copy of the sources as any new front end is added, in a folder of its own
// (src/frontends/counting/) and one line of the build's list.
#pragma once

#include <quorvantix/frontends/frontend_entry.h>

namespace qx {

const FrontendEntry& CountingEntry();

}  // namespace qx
