#include <quorvantix/frontends/web/web_replay.h>

#include <utility>

namespace qx {

WebReplay::WebReplay(std::vector<ScriptKey> keys, std::function<void()> handover)
    : keys_(std::move(keys)), handover_(std::move(handover)) {}

void WebReplay::Type(FrontendInput& in, Micros now) {
  const ScriptKey& k = keys_[next_++];
  if (k.mouse_reports != 0) {
    in.mouse.insert(in.mouse.end(), k.mouse.begin(), k.mouse.begin() + k.mouse_reports);
  } else {
    in.keys.push_back({k.key, k.num_lock});
  }
  last_key_at_ = now;
}

std::optional<Micros> WebReplay::DueAt() const {
  if (!typing_ || next_ >= keys_.size() || !keys_[next_].after) return std::nullopt;
  return last_key_at_ + *keys_[next_].after;
}

FrontendInput WebReplay::Take(const InputRequest& request) {
  FrontendInput in;
  if (!typing_) return in;
  // Keys typed ahead whose time has come; then, at a key wait that they leave unanswered, the
  // next key, unless it is one typed ahead (it comes at its time).
  for (auto due = DueAt(); due && *due <= request.now; due = DueAt()) Type(in, request.now);
  if (request.key_wait == 0 || !in.keys.empty() || !in.mouse.empty()) return in;
  if (next_ < keys_.size()) {
    if (!keys_[next_].after) Type(in, request.now);
    return in;
  }
  typing_ = false;
  if (handover_) handover_();
  return in;
}

}  // namespace qx
