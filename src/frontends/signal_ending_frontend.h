// A front end that also ends when a signal asked the run to end (end_signals.h): the run ends
// then as when the front end itself can no longer serve it, with the signal's exit code, and
// the exit procedures' pauses pass at once (whoever sent the signal wants the run over).
#pragma once

#include <memory>

#include <quorvantix/platform/frontend.h>

namespace qx {

class SignalEndingFrontend final : public Frontend {
 public:
  explicit SignalEndingFrontend(std::unique_ptr<Frontend> inner);

  void Start(const DisplayView& view) override { inner_->Start(view); }
  void Stop(const DisplayView& view, int exit_code) override { inner_->Stop(view, exit_code); }
  bool ShowsDisplay() const override { return inner_->ShowsDisplay(); }
  bool HasMouse() const override { return inner_->HasMouse(); }
  void Present(const DisplayView& view, int key_wait) override { inner_->Present(view, key_wait); }
  FrontendInput TakeInput(const InputRequest& request) override;
  std::optional<Micros> NextWake() const override { return inner_->NextWake(); }
  std::optional<Micros> InputDueAt() const override { return inner_->InputDueAt(); }
  std::optional<FrontendEnd> Ended() const override;
  void KeysRefused(std::size_t count, std::size_t waiting) override {
    inner_->KeysRefused(count, waiting);
  }
  std::unique_ptr<SpeakerSink> OpenAudio(const Clock& clock) override {
    return inner_->OpenAudio(clock);
  }

  Frontend& inner() { return *inner_; }

 private:
  std::unique_ptr<Frontend> inner_;
};

}  // namespace qx
