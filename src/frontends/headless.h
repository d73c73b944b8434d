// The headless front end: no display, keys from a key script, the screen dumped to a folder at
// every key wait and at the end (NNNN.txt and final.txt, with a .png beside in graphics modes).
// When the program waits for a key and the script has none left, the run ends with exit code 3
// (after the dump, so the failure can be seen).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "frontends/key_script.h"
#include "platform/frontend.h"

namespace qx {

inline constexpr int kExitScriptExhausted = 3;

class HeadlessFrontend final : public Frontend {
 public:
  HeadlessFrontend() = default;
  explicit HeadlessFrontend(std::vector<ScriptKey> keys,
                            std::optional<std::filesystem::path> dump_dir = std::nullopt)
      : keys_(std::move(keys)), dump_dir_(std::move(dump_dir)) {}

  void Wait(Machine& m, WaitKind kind, Micros until) override;
  void Stop(Machine& m, int exit_code) override;

  // Keys still to be typed, and how many waits have been dumped.
  std::size_t KeysLeft() const { return keys_.size() - next_; }
  int Waits() const { return waits_; }
  // The program waited for a key (at wait Waits()) when the script had none left.
  bool RanOut() const { return ran_out_; }
  void AddKeys(const std::vector<ScriptKey>& keys);

 private:
  void Type(Machine& m, const ScriptKey& key);
  void DeliverDue(Machine& m, Micros until);
  void WriteDump(Machine& m, const std::string& name);

  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  Micros last_key_at_ = 0;
  std::optional<std::filesystem::path> dump_dir_;
  int waits_ = 0;
  bool ran_out_ = false;
};

}  // namespace qx
