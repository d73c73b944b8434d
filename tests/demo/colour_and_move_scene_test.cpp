// The colour-and-move scene in headless runs after the demo's start-up: the editor's map goes
// onto window 3 however the editor is left, the mover follows, and an editor without memory
// ends the program through the error report and the closing notice.
#include <quorvantix/demo/colour_and_move_scene.h>

#include <gtest/gtest.h>

#include <vector>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_stack.h>
#include "screen/screen_watcher.h"

namespace qx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The plain cells of an image.
Bytes PlainCells(const WindowImage* w) {
  Bytes plain(kImageHeaderSize + CellBytes(w));
  ExpandImage(w, AsImage(plain.data()));
  return Bytes(plain.begin() + kImageHeaderSize, plain.end());
}

class ColourAndMoveTest : public MachineTest {
 protected:
  void SetUp() override {}
  void Start(std::string_view keys, const MachineConfig& config = {}) {
    frontend_ = &BootWatched(keys, config);
  }
  // The start-up and the scene, as the program runs them; the exit code.
  static int RunScene() {
    return RunProgram([] {
      ASSERT_TRUE(DemoStartUp());
      ClearScn();
      // The scenes before this one have shown packed windows: the work buffer is there.
      ASSERT_TRUE(EnsureExpandBuffer());
      ColourAndMoveScene();
    });
  }
  ScreenWatcher* frontend_ = nullptr;
};

TEST_F(ColourAndMoveTest, EscAtOnceKeepsTheColoursAndTheMoverFollows) {
  Start("Enter Esc Right Esc");
  const WindowImage* intro = GetDemoWindow(3);
  const Bytes cells = PlainCells(intro);
  EXPECT_EQ(RunScene(), 0);
  EXPECT_EQ(PlainCells(intro), cells);
  EXPECT_EQ(X1(intro), 6);  // Esc after a move puts it back
  EXPECT_EQ(Y1(intro), 4);

  const auto screens = frontend_->KeyScreens();
  ASSERT_EQ(screens.size(), 4u);
  // The question, in light green, and the prompt.
  const SeenScreen& question = *screens[0];
  EXPECT_EQ(question.Text(2, 1, 70),
            "Would you like your users to change window colors or positions in your");
  EXPECT_EQ(question.Attr(1, 2), 0x0A);
  EXPECT_EQ(question.Text(3, 1, 9), "programs?");
  EXPECT_EQ(question.Text(5, 1, 46), "Just ONE Quorvantix instruction can do this...");
  EXPECT_EQ(question.Attr(1, 5), 0x0A);
  EXPECT_EQ(question.Text(24, 1, 30), " Press Any Key To Continue... ");
  EXPECT_EQ(question.Attr(1, 24), 0x4F);
  // The editor shows window 3 from (2, 2).
  const SeenScreen& editor = *screens[1];
  EXPECT_EQ(editor.Char(2, 2), cells[0]);
  constexpr std::size_t kAt = std::size_t{8 * 70 + 28} * 2;
  EXPECT_EQ(editor.Char(30, 10), cells[kAt]);
  EXPECT_EQ(editor.Attr(30, 10), cells[kAt + 1]);
  // The mover: its texts in light cyan above the window at its own place.
  const SeenScreen& mover = *screens[2];
  EXPECT_EQ(mover.Text(2, 1, 60), "You can also move windows, dynamically.  Use the Arrow Keys.");
  EXPECT_EQ(mover.Attr(1, 2), 0x0B);
  EXPECT_EQ(mover.Text(3, 1, 39), "Then Press Enter To Continue With Demo.");
  for (int col = 6; col <= 75; ++col)
    EXPECT_EQ(mover.Char(col, 4), cells[static_cast<std::size_t>(col - 6) * 2]);
  EXPECT_EQ(screens[3]->Char(7, 4), cells[0]);  // moved right once
  // The boxes of the editor and the mover's copy are all gone.
  EXPECT_EQ(NodeSaved(WindowStackTop), nullptr);
}

TEST_F(ColourAndMoveTest, TheMapGoesOntoTheWindowAlsoAfterEscAndEnterKeepsThePlace) {
  // Enter on the window's first cell, its foreground one lower, Esc; then two to the right.
  Start("Enter Enter Up Esc Right*2 Enter");
  const WindowImage* intro = GetDemoWindow(3);
  const Bytes cells = PlainCells(intro);
  const std::uint8_t first = cells[1];
  ASSERT_NE(first, 0x65);
  ASSERT_GT(first & 15, 0);
  EXPECT_EQ(RunScene(), 0);
  const std::uint8_t changed = static_cast<std::uint8_t>(first - 1);
  const Bytes now = PlainCells(intro);
  int recoloured = 0;
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    EXPECT_EQ(now[i], cells[i]);
    EXPECT_EQ(now[i + 1], cells[i + 1] == first ? changed : cells[i + 1]);
    recoloured += cells[i + 1] == first;
  }
  EXPECT_GT(recoloured, 1);
  EXPECT_EQ(X1(intro), 8);
  EXPECT_EQ(Y1(intro), 4);
  // The mover showed the recoloured window.
  const auto screens = frontend_->KeyScreens();
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(screens[4]->Attr(6, 4), changed);
}

TEST_F(ColourAndMoveTest, NoMemoryForTheEditorEndsTheProgramWithTheErrorLine) {
  MachineConfig small;
  small.heap_bytes = 10000;  // the work buffer fits, the copy of window 3 then does not
  Start("Enter Esc", small);
  EXPECT_EQ(RunScene(), 0);
  const auto screens = frontend_->KeyScreens();
  ASSERT_EQ(screens.size(), 2u);  // the prompt, then the one key of the report
  EXPECT_EQ(screens[1]->Text(1, 1, 27), "Windowing error 92 occurred");
  EXPECT_EQ(screens[1]->Text(2, 1, 10), std::string(10, ' '));
  EXPECT_EQ(frontend_->KeysLeft(), 0u);
  // The closing notice, window 84, on a light-grey screen.
  const WindowImage* notice = GetDemoWindow(84);
  const Bytes cells = PlainCells(notice);
  for (int row = 10; row <= 16; ++row) {
    for (int col = 23; col <= 56; ++col) {
      const auto i = static_cast<std::size_t>((row - 10) * 34 + (col - 23)) * 2;
      if (cells[i] == 0xB0 && cells[i + 1] == 0x65) continue;
      ASSERT_EQ(CharAt(col, row), cells[i]) << col << "," << row;
      ASSERT_EQ(AttrAt(col, row), cells[i + 1]) << col << "," << row;
    }
  }
  EXPECT_EQ(RowText(5), std::string(80, ' '));
  EXPECT_EQ(AttrAt(1, 1), 0x07);
}

}  // namespace
}  // namespace qx::test
