// A fresh machine for the colour-map editor: screen services and window engine started, the
// screen filled with a pattern, and a packed test window whose columns carry known colours.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <quorvantix/colormap/edit_color_map.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/window_memory.h>
#include "screen/screen_watcher.h"
#include "windows/engine_fixture.h"

namespace qx::test {

// The test window: 20 x 6 at (10, 5)-(29, 10), shown by the editor from (2, 2), so its cell
// (col, row) appears at (col - 8, row - 3). Columns 10-14 are 17h, 15-19 1Eh, 20-24 4Fh and
// 25-29 9Eh (a background above 7); in the last row a transparent cell at column 10 and a
// shadow cell at column 11.
inline std::pair<std::uint8_t, std::uint8_t> EditorWindowCell(int col, int row) {
  if (row == 10 && col == 10) return {0xB0, 0x65};
  if (row == 10 && col == 11) return {0xDB, 0x65};
  const auto ch = static_cast<std::uint8_t>('A' + (col + row) % 26);
  if (col <= 14) return {ch, 0x17};
  if (col <= 19) return {ch, 0x1E};
  if (col <= 24) return {ch, 0x4F};
  return {ch, 0x9E};
}

inline ColorMapTable IdentityTable() {
  ColorMapTable t{};
  for (int a = 0; a < 256; ++a) t[a] = static_cast<std::uint8_t>(a);
  return t;
}

class EditorTest : public EngineTest {
 protected:
  void SetUp() override {}

  void Start(std::string_view keys, const MachineConfig& config = {}) {
    frontend_ = &BootWatched(keys, config);
    InitScreenServices();
    InitWindowEngine();
    FillScreen();
    window_ = PackedImage(10, 5, 29, 10, EditorWindowCell);
  }
  WindowImage* TestWindow() { return AsImage(window_.data()); }
  // Runs the editor on the test window (or on `w`); the map starts as garbage, which the editor
  // must replace with the identity.
  void Edit(WindowImage* w = nullptr) {
    map_.fill(0xAA);
    submitted_ = false;
    EditColorMap(w ? w : TestWindow(), map_, submitted_);
  }
  ScreenWatcher& Frontend() { return *frontend_; }
  std::vector<const SeenScreen*> KeyScreens() { return frontend_->KeyScreens(); }

  ScreenWatcher* frontend_ = nullptr;
  Bytes window_;
  ColorMapTable map_{};
  bool submitted_ = false;
};

}  // namespace qx::test
