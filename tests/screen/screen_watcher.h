// A watcher of a headless run that keeps what the screen showed at every wait: at each key read
// (the screen the user answers with that key) and at each Delay, with the clock time and the
// length of the pause. Interactive routines are tested by what was on the screen between their
// keys.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {

struct SeenScreen {
  WaitKind kind;
  Micros at;
  Micros pause;                     // until - at for a Delay, 0 otherwise
  std::vector<std::uint8_t> cells;  // 160 bytes a row from VideoBase, ScreenRows rows

  std::uint8_t Char(int col, int row) const { return cells[(row - 1) * 160 + (col - 1) * 2]; }
  std::uint8_t Attr(int col, int row) const { return cells[(row - 1) * 160 + (col - 1) * 2 + 1]; }
  std::string Text(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(Char(c, row));
    return s;
  }
};

class ScreenWatcher final : public WaitObserver {
 public:
  explicit ScreenWatcher(const HeadlessFrontend& keys) : keys_(keys) {}

  void BeforeWait(const RunView& run, WaitKind kind, Micros until) override {
    if (kind == WaitKind::kKeyRead || kind == WaitKind::kDelay) {
      const std::uint8_t* p = Machine::Current().memory().Host(VideoBase);
      const Micros now = run.Now();
      seen_.push_back({kind, now, kind == WaitKind::kDelay ? until - now : 0,
                       std::vector<std::uint8_t>(p, p + std::ptrdiff_t{160} * ScreenRows)});
    }
  }

  std::size_t KeysLeft() const { return keys_.KeysLeft(); }
  const std::vector<SeenScreen>& Seen() const { return seen_; }
  // The screens at the key reads only, in order: KeyScreens()[i] is the screen on which the
  // i-th key of the script was typed.
  std::vector<const SeenScreen*> KeyScreens() const {
    std::vector<const SeenScreen*> out;
    for (const SeenScreen& s : seen_) {
      if (s.kind == WaitKind::kKeyRead) out.push_back(&s);
    }
    return out;
  }

 private:
  const HeadlessFrontend& keys_;
  std::vector<SeenScreen> seen_;
};

// Boots a machine whose front end types `keys`, with the screen watched; the speaker's history
// is kept.
inline ScreenWatcher& BootWatched(std::string_view keys, const MachineConfig& config = {}) {
  const HeadlessFrontend* typist = nullptr;
  Machine& m = BootHeadless(config, keys, &typist);
  return static_cast<ScreenWatcher&>(m.AddWaitObserver(std::make_unique<ScreenWatcher>(*typist)));
}

}  // namespace qx::test
