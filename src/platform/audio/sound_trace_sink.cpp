#include "platform/audio/sound_trace_sink.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/output_files.h"

namespace qx {

namespace {

class TraceSink final : public SpeakerSink {
 public:
  TraceSink(std::FILE* f, std::string path) : file_(f), path_(std::move(path)) {}
  ~TraceSink() override { Close(); }

  void OnChange(Micros at, double hz) override {
    if (!file_) return;
    const long long ms = at / 1000, frac = at % 1000;
    const int n = hz <= 0 ? std::fprintf(file_, "%lld.%03lld off\n", ms, frac)
                          : std::fprintf(file_, "%lld.%03lld %.0f\n", ms, frac, std::round(hz));
    if (n < 0) Fail(errno);
  }
  void Finish(Micros) override { Close(); }

 private:
  void Close() {
    if (!file_) return;
    const bool closed = std::fclose(file_) == 0;
    const int error = errno;
    file_ = nullptr;
    if (!closed) NoteWriteFailure(path_, error);
  }
  void Fail(int error) {
    std::fclose(file_);
    file_ = nullptr;
    NoteWriteFailure(path_, error);
  }

  std::FILE* file_;
  std::string path_;
};

}  // namespace

std::unique_ptr<SpeakerSink> MakeSoundTraceSink(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return nullptr;
  return std::make_unique<TraceSink>(f, path);
}

}  // namespace qx
