// The headless front end: no display, keys from a key script. The script's next key is typed
// when the program waits for a key with an empty buffer; a key typed ahead (+MS) comes at its
// own clock time, whatever the program is doing. When the program waits for a key and the
// script has none left, the run ends with exit code 3 (after the key wait's screen dump, so
// that the failure can be seen).
#pragma once

#include <optional>
#include <vector>

#include <quorvantix/frontends/frontend_entry.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

inline constexpr int kExitScriptExhausted = kExitNoMoreKeys;

class HeadlessFrontend final : public Frontend {
 public:
  HeadlessFrontend() = default;
  explicit HeadlessFrontend(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}

  bool ShowsDisplay() const override { return false; }
  // The script's mouse steps are its mouse.
  bool HasMouse() const override { return true; }
  void Present(const DisplayView&, int) override {}
  FrontendInput TakeInput(const InputRequest& request) override;
  std::optional<Micros> InputDueAt() const override;
  std::optional<FrontendEnd> Ended() const override;

  // Keys still to be typed, and the number of the last key wait the script was asked in.
  std::size_t KeysLeft() const { return keys_.size() - next_; }
  int Waits() const { return waits_; }
  // The program waited for a key (at wait Waits()) when the script had none left.
  bool RanOut() const { return ran_out_; }
  void AddKeys(const std::vector<ScriptKey>& keys);

 private:
  void Type(FrontendInput& in, Micros now);

  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  Micros last_key_at_ = 0;
  int waits_ = 0;
  bool ran_out_ = false;
};

// Its entry in the registry of front ends.
const FrontendEntry& HeadlessEntry();

}  // namespace qx
