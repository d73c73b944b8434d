/*
 * Feeds a key script to the program through TakeInput. Steps with a delay are typed once their
 * time has come, those without one only at a key wait; next_ and last_key_at_ keep the place in
 * the script between calls.
 */
#include <quorvantix/frontends/headless.h>

namespace qx {

void HeadlessFrontend::AddKeys(const std::vector<ScriptKey>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessFrontend::Type(FrontendInput& in, Micros now) {
  const ScriptKey& k = keys_[next_];
  if (k.mouse_reports != 0) {
    in.mouse.insert(in.mouse.end(), k.mouse.begin(), k.mouse.begin() + k.mouse_reports);
  } else {
    in.keys.push_back({k.key, k.num_lock});
  }
  // The next delay counts from the actual typing: a key due at 1500 but taken at 1700 puts a
  // following delay of 500 at 2200.
  last_key_at_ = now;
  ++next_;
}

std::optional<Micros> HeadlessFrontend::InputDueAt() const {
  if (next_ >= keys_.size() || !keys_[next_].after) return std::nullopt;
  return last_key_at_ + *keys_[next_].after;
}

FrontendInput HeadlessFrontend::TakeInput(const InputRequest& request) {
  FrontendInput in;
  // Keys typed ahead whose time has come.
  for (auto due = InputDueAt(); due && *due <= request.now; due = InputDueAt()) {
    Type(in, request.now);
  }
  if (request.key_wait != 0) waits_ = request.key_wait;
  if (request.key_wait != 0 && in.keys.empty() && in.mouse.empty()) {
    if (next_ >= keys_.size()) {
      ran_out_ = true;
    } else if (!keys_[next_].after) {
      Type(in, request.now);
    }
  }
  // No input comes from outside: a wait for it is a sleep.
  if (in.keys.empty() && in.mouse.empty() && request.key_wait == 0) SleepFor(request.timeout);
  return in;
}

std::optional<FrontendEnd> HeadlessFrontend::Ended() const {
  // Keys added after the script ran out hold the end back until they are typed.
  if (!ran_out_ || next_ < keys_.size()) return std::nullopt;
  return FrontendEnd{kExitScriptExhausted, false, waits_};
}

}  // namespace qx
