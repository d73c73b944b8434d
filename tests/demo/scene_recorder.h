// Scenes played in-process on a headless machine with a picture kept of the screen at every key
// wait, blocking reads and poll loops alike (the field editor polls): what a user
// saw just before each key of the script was typed, with the cursor and the speaker's history.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {

struct ScreenAtKey {
  std::array<std::uint8_t, 4000> cells{};  // the visible page, 80 x 25
  std::pair<int, int> cursor;              // from 1
  std::uint16_t cursor_shape = 0;
  Micros at = 0;
  std::size_t speaker_changes = 0;  // length of the speaker's history then

  std::uint8_t Char(int col, int row) const { return cells[At(col, row)]; }
  std::uint8_t Attr(int col, int row) const { return cells[At(col, row) + 1]; }
  static std::size_t At(int col, int row) {
    return static_cast<std::size_t>((row - 1) * 80 + col - 1) * 2;
  }
  std::string Text(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(Char(c, row));
    return s;
  }
};

// A watcher of the run taking a picture whenever the program waits for a key that has not been
// typed yet.
class KeyScreenRecorder final : public WaitObserver {
 public:
  explicit KeyScreenRecorder(std::vector<ScreenAtKey>& seen) : seen_(seen) {}
  void BeforeWait(const RunView& run, WaitKind kind, Micros) override {
    Machine& m = Machine::Current();
    if ((kind == WaitKind::kKeyRead || kind == WaitKind::kKeyPollLoop) && m.keyboard().Empty()) {
      ScreenAtKey s;
      const std::uint32_t base = VideoBase.seg * 16u + VideoBase.off;
      for (std::uint32_t i = 0; i < s.cells.size(); ++i) s.cells[i] = Mem().Read8(base + i);
      const std::uint16_t pos =
          BiosWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * BiosByte(bda::kActivePage)));
      s.cursor = {(pos & 0xFF) + 1, (pos >> 8) + 1};
      s.cursor_shape = BiosWord(bda::kCursorShape);
      s.at = run.Now();
      s.speaker_changes = m.speaker().History().size();
      seen_.push_back(s);
    }
  }

 private:
  std::vector<ScreenAtKey>& seen_;
};

class SceneTest : public MachineTest {
 protected:
  // Boots with `keys` typed at the waits, runs `before` (the state the program finds), the
  // start-up, and clears the screen as the program does before its first scene.
  void StartDemo(std::string_view keys, const MachineConfig& config = {},
                 const std::function<void()>& before = {}) {
    seen.clear();
    auto parsed = ParseKeyScript(keys);
    ASSERT_FALSE(parsed.error) << parsed.error->Describe();
    Machine& m = Machine::Boot(config, std::make_unique<HeadlessFrontend>(parsed.keys));
    m.speaker().KeepHistory(true);
    m.AddWaitObserver(std::make_unique<KeyScreenRecorder>(seen));
    if (before) before();
    ASSERT_TRUE(DemoStartUp());
    ClearScn();
  }
  std::size_t KeysLeft() {
    return dynamic_cast<HeadlessFrontend&>(machine().frontend()).KeysLeft();
  }

  std::vector<ScreenAtKey> seen;
};

}  // namespace qx::test
