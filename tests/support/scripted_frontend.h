// A front end whose outside world is a script: a key that comes after so many waits for input,
// a key of its own due at a clock time, a wake of its own, an end after so many looks. It keeps
// what the wait loop asked of it, so that a test sees how the loop drove it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/frontend.h>

namespace qx::test {

struct FrontendScript {
  // The key comes with the TakeInput after this many that waited for input (timeout not 0)
  // since the last one came; never when negative.
  int key_after_waits = -1;
  KeyStroke key{0x1C, 13, 0};  // Enter
  // A key typed ahead: handed over by the first TakeInput at or after this clock time.
  std::optional<Micros> due_at{};
  KeyStroke due_key{0x01, 27, 0};  // Esc
  std::optional<Micros> wake{};    // NextWake
  // Ended() from this many TakeInputs on; never when negative.
  int end_after_takes = -1;
  FrontendEnd end{};
  // Called at each Present with its key_wait.
  std::function<void(int)> on_present{};
};

struct FrontendLog {
  std::vector<InputRequest> takes;
  std::vector<int> presented;  // the key_wait of each Present
  std::optional<Micros> due_key_handed_at;
  bool started = false;
  std::optional<int> stopped_with;
  // The Present and TakeInput calls made when Ended() was first true.
  std::size_t takes_at_end = 0, presents_at_end = 0;
};

class ScriptedFrontend final : public Frontend {
 public:
  ScriptedFrontend(FrontendScript script, FrontendLog& log)
      : script_(std::move(script)), log_(log) {}

  void Start(const DisplayView&) override { log_.started = true; }
  void Stop(const DisplayView&, int exit_code) override { log_.stopped_with = exit_code; }
  void Present(const DisplayView&, int key_wait) override {
    log_.presented.push_back(key_wait);
    if (script_.on_present) script_.on_present(key_wait);
  }
  FrontendInput TakeInput(const InputRequest& request) override {
    log_.takes.push_back(request);
    FrontendInput in;
    if (script_.due_at && request.now >= *script_.due_at) {
      in.keys.push_back({script_.due_key});
      log_.due_key_handed_at = request.now;
      script_.due_at.reset();
    }
    if (request.timeout != 0 && script_.key_after_waits >= 0 &&
        waits_++ == script_.key_after_waits) {
      in.keys.push_back({script_.key});
      waits_ = 0;
    }
    if (script_.end_after_takes >= 0 && log_.takes.size() == std::size_t(script_.end_after_takes)) {
      log_.takes_at_end = log_.takes.size();
      log_.presents_at_end = log_.presented.size();
    }
    return in;
  }
  std::optional<Micros> NextWake() const override { return script_.wake; }
  std::optional<Micros> InputDueAt() const override { return script_.due_at; }
  std::optional<FrontendEnd> Ended() const override {
    if (script_.end_after_takes < 0 || log_.takes.size() < std::size_t(script_.end_after_takes)) {
      return std::nullopt;
    }
    return script_.end;
  }

 private:
  FrontendScript script_;
  FrontendLog& log_;
  int waits_ = 0;
};

}  // namespace qx::test
