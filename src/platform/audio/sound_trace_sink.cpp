/*
 * Writes each speaker change to a text file as it arrives, through a sink that the factory hands
 * out only if its file opened.
 */
#include <quorvantix/platform/audio/sound_trace_sink.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include <quorvantix/platform/output_files.h>

namespace qx {

namespace {

class TraceSink final : public SpeakerSink {
 public:
  explicit TraceSink(const std::string& path) : file_(path, "w") {}
  bool Opened() const { return static_cast<bool>(file_); }

  void OnChange(Micros at, double hz) override {
    std::FILE* f = file_.get();
    if (!f) return;
    // Splits microseconds into whole milliseconds and a remainder; the zero padding below keeps
    // the remainder's place value, so 1234005 prints as 1234.005.
    const long long ms = at / 1000, frac = at % 1000;
    const int n = hz <= 0 ? std::fprintf(f, "%lld.%03lld off\n", ms, frac)
                          : std::fprintf(f, "%lld.%03lld %.0f\n", ms, frac, std::round(hz));
    if (n < 0) file_.Fail(errno);
  }
  void Finish(Micros) override { file_.Close(); }

 private:
  StreamedFile file_;
};

}  // namespace

std::unique_ptr<SpeakerSink> MakeSoundTraceSink(const std::string& path) {
  auto sink = std::make_unique<TraceSink>(path);
  if (!sink->Opened()) return nullptr;
  return sink;
}

}  // namespace qx
