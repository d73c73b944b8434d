#include "frontends/headless.h"

#include <cstdio>

#include "frontends/screen_dump.h"
#include "platform/bda.h"
#include "platform/machine.h"
#include "platform/output_files.h"
#include "platform/runtime.h"

namespace qx {

void HeadlessFrontend::AddKeys(const std::vector<ScriptKey>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessFrontend::Type(Machine& m, const ScriptKey& key) {
  if (key.num_lock) m.keyboard().SetFlag(bda::kNumLock, true);
  m.keyboard().Press(key.key);
  last_key_at_ = m.clock().Now();
  ++next_;
}

// Type-ahead keys whose time has come by `until` go into the buffer at their own time.
void HeadlessFrontend::DeliverDue(Machine& m, Micros until) {
  while (next_ < keys_.size() && keys_[next_].after) {
    const Micros due = last_key_at_ + *keys_[next_].after;
    if (due > until) break;
    m.clock().AdvanceTo(due);
    Type(m, keys_[next_]);
  }
}

// `name` without its extension: NAME.txt, and NAME.png in a graphics mode.
void HeadlessFrontend::WriteDump(Machine& m, const std::string& name) {
  if (!dump_dir_) return;
  WriteWholeFile(*dump_dir_ / (name + ".txt"), ScreenDump(m));
  const std::string picture = PictureDump(m);
  if (!picture.empty()) WriteWholeFile(*dump_dir_ / (name + ".png"), picture);
}

void HeadlessFrontend::Wait(Machine& m, WaitKind kind, Micros until) {
  switch (kind) {
    case WaitKind::kDelay:
      DeliverDue(m, until);
      m.clock().AdvanceTo(until);
      return;
    case WaitKind::kKeyPoll:
      DeliverDue(m, m.clock().Now());
      return;
    case WaitKind::kKeyRead:
    case WaitKind::kKeyPollLoop:
      DeliverDue(m, m.clock().Now());
      if (!m.keyboard().Empty()) return;
      ++waits_;
      char name[32];
      std::snprintf(name, sizeof name, "%04d", waits_);
      WriteDump(m, name);
      if (next_ >= keys_.size()) {
        ran_out_ = true;
        Halt(kExitScriptExhausted);
      }
      if (keys_[next_].after) m.clock().AdvanceTo(last_key_at_ + *keys_[next_].after);
      Type(m, keys_[next_]);
      return;
  }
}

void HeadlessFrontend::Stop(Machine& m, int) {
  WriteDump(m, "final");
}

}  // namespace qx
