/*
 * Wraps another front end and lets a pending end signal stop it: input then comes back empty at
 * once, and Ended reports the signal's exit code unless the inner front end has ended itself.
 */
#include <quorvantix/frontends/signal_ending_frontend.h>

#include <quorvantix/platform/end_signals.h>

namespace qx {

SignalEndingFrontend::SignalEndingFrontend(std::unique_ptr<Frontend> inner)
    : inner_(std::move(inner)) {
  // The inner front end's watchers are moved out and registered on this wrapper instead.
  for (auto& watcher : inner_->TakeWatchers()) Watch(std::move(watcher));
}

FrontendInput SignalEndingFrontend::TakeInput(const InputRequest& request) {
  // Once asked to end, the run does not sleep any more.
  if (EndSignals::Pending() != 0) return {};
  return inner_->TakeInput(request);
}

std::optional<FrontendEnd> SignalEndingFrontend::Ended() const {
  if (auto end = inner_->Ended()) return end;
  if (const int sig = EndSignals::Pending()) return FrontendEnd{EndSignals::ExitCode(sig), true};
  return std::nullopt;
}

}  // namespace qx
