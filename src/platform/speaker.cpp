#include "platform/speaker.h"

namespace qx {

void Speaker::Set(Micros at, double hz) {
  if (hz == current_) return;
  current_ = hz;
  history_.push_back({at, hz});
  for (auto& s : sinks_) s->OnChange(at, hz);
}

void Speaker::Finish(Micros at) {
  for (auto& s : sinks_) s->Finish(at);
}

}  // namespace qx
