// The front ends of the web build: the page's own.
#include <array>

#include <quorvantix/frontends/frontend_entry.h>
#include <quorvantix/frontends/web/web_entry.h>

namespace qx {

namespace {

const auto kFrontends = std::to_array<FrontendRegistration>({
    {WebEntry, nullptr},
});

}  // namespace

std::span<const FrontendRegistration> RegisteredFrontends() {
  return kFrontends;
}

}  // namespace qx
