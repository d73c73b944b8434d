/*
 * Passes each real change of tone to the sinks in the order they were added, dropping a repeat of
 * the current frequency.
 */
#include <quorvantix/platform/speaker.h>

namespace qx {

void Speaker::Set(Micros at, double hz) {
  if (hz == current_) return;
  current_ = hz;
  if (keep_history_) history_.push_back({at, hz});
  for (auto& s : sinks_) s->OnChange(at, hz);
}

void Speaker::KeepHistory(bool keep) {
  keep_history_ = keep;
  if (!keep) history_ = {};
}

void Speaker::Finish(Micros at) {
  for (auto& s : sinks_) s->Finish(at);
}

}  // namespace qx
