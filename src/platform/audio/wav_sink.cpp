#include <quorvantix/platform/audio/wav_sink.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <quorvantix/platform/audio/speaker_synth.h>
#include <quorvantix/platform/output_files.h>

namespace qx {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// Samples are rendered and written in blocks of this many.
constexpr std::int64_t kBlock = 4096;

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, static_cast<std::uint16_t>(v));
  Put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

class WavSink final : public SpeakerSink {
 public:
  explicit WavSink(const std::string& path) : file_(path, "wb") {
    if (file_) WriteHeader();
  }
  ~WavSink() override { Close(); }
  bool Opened() const { return static_cast<bool>(file_); }

  void OnChange(Micros at, double hz) override {
    // Everything before `at` is known now, except what the change's own step reaches.
    RenderTo(static_cast<std::int64_t>(std::floor(synth_.PositionOf(at))) -
             audio::SpeakerSynth::kLookahead);
    synth_.Change(at, hz);
  }

  void Finish(Micros at) override {
    RenderTo(static_cast<std::int64_t>(std::llround(synth_.PositionOf(at))));
    Close();
  }

 private:
  void RenderTo(std::int64_t end) {
    std::FILE* f = file_.get();
    if (!f) return;
    std::array<std::int16_t, kBlock> block;
    std::array<std::uint8_t, 2 * kBlock> bytes;
    while (synth_.Rendered() < end) {
      const std::int64_t n = std::min<std::int64_t>(kBlock, end - synth_.Rendered());
      synth_.Render(std::span(block.data(), static_cast<std::size_t>(n)));
      for (std::int64_t i = 0; i < n; ++i)
        Put16(&bytes[static_cast<std::size_t>(2 * i)], static_cast<std::uint16_t>(block[i]));
      if (std::fwrite(bytes.data(), 2, static_cast<std::size_t>(n), f) !=
          static_cast<std::size_t>(n)) {
        return file_.Fail(errno);
      }
    }
  }

  void WriteHeader() {
    const std::uint64_t data = 2 * static_cast<std::uint64_t>(synth_.Rendered());
    // Sizes past what the format's 32-bit fields hold (13 hours) are left at their maximum.
    const auto data32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(data, 0xFFFFFFFFu - 36));
    const std::uint32_t rate = static_cast<std::uint32_t>(synth_.SampleRate());
    std::array<std::uint8_t, kHeaderBytes> h{};
    std::copy_n("RIFF", 4, h.begin());
    Put32(&h[4], 36 + data32);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    Put32(&h[16], 16);        // fmt chunk size
    Put16(&h[20], 1);         // PCM
    Put16(&h[22], 1);         // mono
    Put32(&h[24], rate);      // samples per second
    Put32(&h[28], rate * 2);  // bytes per second
    Put16(&h[32], 2);         // bytes per sample frame
    Put16(&h[34], 16);        // bits per sample
    std::copy_n("data", 4, h.begin() + 36);
    Put32(&h[40], data32);
    // A file that cannot seek back (a pipe) keeps the header it started with.
    std::FILE* f = file_.get();
    const bool again = header_written_;
    if (again && std::fseek(f, 0, SEEK_SET) != 0) return;
    if (std::fwrite(h.data(), 1, h.size(), f) != h.size()) return file_.Fail(errno);
    header_written_ = true;
    if (again) std::fseek(f, 0, SEEK_END);
  }

  // The header is written again at the end, now that the sizes are known.
  void Close() {
    if (!file_) return;
    WriteHeader();
    file_.Close();
  }

  StreamedFile file_;
  bool header_written_ = false;
  audio::SpeakerSynth synth_;
};

}  // namespace

std::unique_ptr<SpeakerSink> MakeWavSink(const std::string& path) {
  auto sink = std::make_unique<WavSink>(path);
  if (!sink->Opened()) return nullptr;
  return sink;
}

}  // namespace qx
