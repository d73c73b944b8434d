// The headless front end as the registry knows it: the one auto falls back on, and the one that
// types a key script.
#include <quorvantix/frontends/headless.h>

namespace qx {

namespace {

std::unique_ptr<Frontend> Make(const FrontendOptions& options, std::string&) {
  return std::make_unique<HeadlessFrontend>(options.keys.value_or(std::vector<ScriptKey>{}));
}

constexpr FrontendEntry kEntry{
    .name = "headless",
    .help =
        "no display: the keys come from a key script (--keys), the screens go to dumps "
        "(--dump-dir); virtual time",
    .make = Make,
    .auto_takes = [] { return true; },
    .auto_help = "headless",
    .keyboard = false,
    .virtual_time = true,
};

}  // namespace

const FrontendEntry& HeadlessEntry() {
  return kEntry;
}

}  // namespace qx
