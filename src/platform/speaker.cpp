#include "platform/speaker.h"

#include <cmath>
#include <cstdio>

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

namespace {

class TraceSink final : public SpeakerSink {
 public:
  explicit TraceSink(std::FILE* f) : file_(f) {}
  ~TraceSink() override {
    if (file_) std::fclose(file_);
  }
  void OnChange(Micros at, double hz) override {
    if (!file_) return;
    const long long ms = at / 1000, frac = at % 1000;
    if (hz <= 0) {
      std::fprintf(file_, "%lld.%03lld off\n", ms, frac);
    } else {
      std::fprintf(file_, "%lld.%03lld %.0f\n", ms, frac, std::round(hz));
    }
  }
  void Finish(Micros) override {
    if (file_) std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<SpeakerSink> MakeSoundTraceSink(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return nullptr;
  return std::make_unique<TraceSink>(f);
}

}  // namespace qx
