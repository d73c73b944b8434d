// The recordings a run asks for (--gif, --cast), shown the run's display at every wait of
// the program and finished at its end: the one place that turns the run's view into what
// the recorders take, whichever front end shows the run.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <quorvantix/frontends/record/cast_recorder.h>
#include <quorvantix/frontends/record/gif_recorder.h>
#include <quorvantix/frontends/record/recording_options.h>
#include <quorvantix/platform/run_view.h>

namespace qx {

class RunRecording {
 public:
  // Opens the files, the GIF's picture sized for the machine's adapter and its screen now.
  // Nullptr when one cannot be created: `failed` is that file and `error` why.
  static std::unique_ptr<RunRecording> Open(const RecordingOptions& options, const RunView& run,
                                            std::filesystem::path& failed, std::string& error);

  // The program waits; `key_wait` is the number of the key wait it has begun, or 0.
  void Show(const RunView& run, int key_wait);
  // The run has ended: the last screen, and the files finished. False when one could not be
  // written (noted as the run's write failure).
  bool End(const RunView& run);

 private:
  std::unique_ptr<GifRecorder> gif_;
  std::unique_ptr<CastRecorder> cast_;
};

}  // namespace qx
