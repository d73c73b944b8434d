/*
 * Supplies no input: a request that waits for a key marks the run as ended, any other sleeps out
 * its timeout.
 */
#include <quorvantix/platform/null_frontend.h>

namespace qx {

FrontendInput NullFrontend::TakeInput(const InputRequest& request) {
  if (request.key_wait != 0) {
    asked_for_key_ = true;
    return {};
  }
  SleepFor(request.timeout);
  return {};
}

std::optional<FrontendEnd> NullFrontend::Ended() const {
  if (!asked_for_key_) return std::nullopt;
  return FrontendEnd{kExitNoMoreKeys, false};
}

}  // namespace qx
