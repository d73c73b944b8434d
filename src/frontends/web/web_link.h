// The key script of a shareable link: the page reads it from the address's fragment
// (web/run-link.js), and the program takes its text when it starts.
#pragma once

#include <optional>

#include <quorvantix/frontends/key_script.h>

namespace qx::web {

// The link's keys, read as a key script (its error set where the text is none); nothing when
// the page was opened without a link.
std::optional<KeyScriptResult> PageLink();

}  // namespace qx::web
