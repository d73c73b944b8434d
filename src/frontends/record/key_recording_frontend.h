// A front end whose keys are also written down: the keys the terminal's or the window's keyboard
// hands over go to the program as before and, with the clock time they came at and whether the
// program was waiting for them, into a key script (key_recorder.h) that a headless run replays.
// The script file is written anew after every key, so that it is whole however the run ends.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <quorvantix/frontends/record/key_recorder.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

class KeyRecordingFrontend final : public Frontend {
 public:
  // `clock` reads the machine's clock: when a key came, in the demo's time.
  KeyRecordingFrontend(std::unique_ptr<Frontend> inner, std::filesystem::path script,
                       std::function<Micros()> clock);

  void Start(const DisplayView& view) override;
  void Stop(const DisplayView& view, int exit_code) override;
  bool ShowsDisplay() const override { return inner_->ShowsDisplay(); }
  bool HasMouse() const override { return inner_->HasMouse(); }
  void Present(const DisplayView& view, int key_wait) override { inner_->Present(view, key_wait); }
  FrontendInput TakeInput(const InputRequest& request) override;
  std::optional<Micros> NextWake() const override { return inner_->NextWake(); }
  std::optional<Micros> InputDueAt() const override { return inner_->InputDueAt(); }
  std::optional<FrontendEnd> Ended() const override { return inner_->Ended(); }

 private:
  std::unique_ptr<Frontend> inner_;
  std::filesystem::path script_;
  std::function<Micros()> clock_;
  KeyRecorder recorder_;
};

}  // namespace qx
