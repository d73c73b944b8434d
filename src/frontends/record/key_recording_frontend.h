// A front end whose keys are also written down: the keys the terminal's or the window's keyboard
// hands over go to the program as before and, with the clock time they came at and whether the
// program was waiting for them, into a key script (key_recorder.h) that a headless run replays.
// The seeds the run's Randomize took go into it too (`seeds` reads them), as soon as the next
// wait. The script file is written anew after every change, through a file beside it renamed
// over it, so that it is whole however the run ends.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <quorvantix/frontends/record/key_recorder.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

class KeyRecordingFrontend final : public Frontend {
 public:
  // `seeds` reads the seeds Randomize has set so far. A key is stamped with the machine's clock
  // as it came (InputRequest::clock).
  KeyRecordingFrontend(std::unique_ptr<Frontend> inner, std::filesystem::path script,
                       std::function<const std::vector<std::uint32_t>&()> seeds);

  void Start(const DisplayView& view) override;
  void Stop(const DisplayView& view, int exit_code) override;
  bool ShowsDisplay() const override { return inner_->ShowsDisplay(); }
  bool HasMouse() const override { return inner_->HasMouse(); }
  void Present(const DisplayView& view, int key_wait) override { inner_->Present(view, key_wait); }
  FrontendInput TakeInput(const InputRequest& request) override;
  std::optional<Micros> NextWake() const override { return inner_->NextWake(); }
  std::optional<Micros> InputDueAt() const override { return inner_->InputDueAt(); }
  std::optional<FrontendEnd> Ended() const override { return inner_->Ended(); }
  void KeysRefused(std::size_t count, std::size_t waiting) override {
    inner_->KeysRefused(count, waiting);
  }
  std::unique_ptr<SpeakerSink> OpenAudio(const Clock& clock) override {
    return inner_->OpenAudio(clock);
  }

 private:
  std::unique_ptr<Frontend> inner_;
  std::filesystem::path script_;
  // Takes in the seeds drawn since the last look; true when there were any.
  bool TakeSeeds();

  std::function<const std::vector<std::uint32_t>&()> seeds_;
  std::size_t seeds_recorded_ = 0;
  KeyRecorder recorder_;
};

}  // namespace qx
