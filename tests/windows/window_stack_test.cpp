// The window stack: what the pops put back, ActiveWindow after each, empty-stack pops, packed
// saves, and failed pushes that leave stack and heap as they were.
#include <gtest/gtest.h>

#include <quorvantix/screen/cursor.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_stack.h>
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

class WindowStackTest : public EngineTest {
 protected:
  int Depth() {
    int n = 0;
    for (WindowStackNode* p = WindowStackTop; NodeSaved(p) != nullptr; p = NodeDown(p)) ++n;
    return n;
  }
};

TEST_F(WindowStackTest, PushShowPopRestoresEveryCellMarkersAside) {
  // Screen cells that hold the marker values are saved like any other, but the pop draws them
  // as markers: the transparent one is not written back and the shadow one turns the window's
  // character on the screen to ShadowAttr.
  auto screen = [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    if (col == 12 && row == 6) return {0xB0, 0x65};
    if (col == 13 && row == 6) return {0xDB, 0x65};
    return ScreenCell(col, row);
  };
  for (const bool compress : {false, true}) {
    BootEngine();
    CompressSaves = compress;
    FillScreen(screen);
    const Bytes before = Screen();
    const std::uint32_t free_before = Free();
    Bytes w = PackedImage(10, 5, 30, 12, WindowCell);
    PushShowWindow(0, AsImage(w.data()));
    ASSERT_EQ(WindowError, 0);
    EXPECT_EQ(Cell(20, 8)[0], WindowCell(20, 8).first);
    EXPECT_EQ(KindLetter(NodeSaved(WindowStackTop)), compress ? 'C' : 'S');
    PopWindow(0);
    EXPECT_EQ(WindowError, 0);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        std::pair<std::uint8_t, std::uint8_t> want{before[(row - 1) * 160 + (col - 1) * 2],
                                                   before[(row - 1) * 160 + (col - 1) * 2 + 1]};
        if (col == 12 && row == 6) want = WindowCell(12, 6);
        if (col == 13 && row == 6) want = {WindowCell(13, 6).first, ShadowAttr};
        ASSERT_EQ((std::pair{Cell(col, row)[0], Cell(col, row)[1]}), want)
            << col << "," << row << (compress ? " packed" : " plain");
      }
    }
    // Only the work buffers stay taken, and only when the saves are packed.
    EXPECT_EQ(free_before - Free(), compress ? 2u * 8016u : 8016u);
  }
}

TEST_F(WindowStackTest, ThreePushesPopInReverseWithActiveWindowAfterEach) {
  FillScreen();
  Bytes a = PlainImage(1, 1, 40, 12, WindowCell);
  Bytes b = PackedImage(20, 6, 60, 18, [](int c, int r) { return WindowCell(c + 1, r); });
  Bytes c = PlainImage(30, 10, 79, 24, [](int col, int r) { return WindowCell(col, r + 2); });
  std::vector<Bytes> screens;
  for (Bytes* w : {&a, &b, &c}) {
    screens.push_back(Screen());
    PushShowWindow(2, AsImage(w->data()));
    ASSERT_EQ(WindowError, 0);
    EXPECT_EQ(ActiveWindow, (ActiveRect{X1(AsImage(w->data())), Y1(AsImage(w->data())),
                                        X2(AsImage(w->data())), Y2(AsImage(w->data()))}));
  }
  EXPECT_EQ(Depth(), 3);
  const ActiveRect after[] = {{20, 6, 60, 18}, {1, 1, 40, 12}, {1, 1, 80, 25}};
  for (int i = 0; i < 3; ++i) {
    PopWindow(i == 1 ? 6 : 0);
    EXPECT_EQ(Screen(), screens[2 - i]) << "pop " << i + 1;
    EXPECT_EQ(ActiveWindow, after[i]) << "pop " << i + 1;
  }
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(NodeUp(WindowStackTop), nullptr);
}

TEST_F(WindowStackTest, PopOnAnEmptyStackChangesNothing) {
  FillScreen();
  const Bytes before = Screen();
  const std::uint32_t free_before = Free();
  WindowError = 91;
  ActiveWindow = {3, 4, 5, 6};
  PopWindow(0);
  NoShowPopWindow();
  EXPECT_EQ(WindowError, 91);
  EXPECT_EQ(ActiveWindow, (ActiveRect{3, 4, 5, 6}));
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(Free(), free_before);
}

TEST_F(WindowStackTest, NoShowPopLeavesTheWindowAndFreesItsSave) {
  FillScreen();
  const std::uint32_t free_before = Free();
  Bytes w = PlainImage(5, 5, 25, 15, WindowCell);
  PushShowWindow(0, AsImage(w.data()));
  const Bytes shown = Screen();
  NoShowPopWindow();
  EXPECT_EQ(Screen(), shown);
  EXPECT_EQ(Free(), free_before);
  EXPECT_EQ(ActiveWindow, (ActiveRect{1, 1, 80, 25}));
}

TEST_F(WindowStackTest, PackedSavesGiveTheSameScreensAndFallBackWhenTheyWouldNotFit) {
  // A full screen of lone blanks and lines under attributes that never repeat packs to
  // 4 x 2000 + 2 bytes, more than PackBuffer holds: that push is saved plain; a framed window
  // over it is saved packed. The pops give the same screens.
  FillScreen([](int col, int row) {
    const int i = (row - 1) * 80 + col - 1;
    return std::pair<std::uint8_t, std::uint8_t>{static_cast<std::uint8_t>(i % 2 ? 0x20 : 0xC4),
                                                 static_cast<std::uint8_t>(i % 251)};
  });
  CompressSaves = true;
  const Bytes start = Screen();
  Bytes full = PlainImage(1, 1, 80, 25, WindowCell);
  PushShowWindow(0, AsImage(full.data()));
  ASSERT_EQ(WindowError, 0);
  EXPECT_EQ(KindLetter(NodeSaved(WindowStackTop)), 'S');
  const Bytes middle = Screen();
  Bytes small = PackedImage(10, 5, 30, 12, [](int c, int r) { return WindowCell(c + 5, r); });
  PushShowWindow(1, AsImage(small.data()));
  EXPECT_EQ(KindLetter(NodeSaved(WindowStackTop)), 'C');
  PopWindow(3);
  EXPECT_EQ(Screen(), middle);
  PopWindow(0);
  EXPECT_EQ(Screen(), start);
}

TEST_F(WindowStackTest, AFailedPushLeavesStackAndHeapAsTheyWere) {
  BootEngine(WithHeap(4096));
  FillScreen();
  Bytes small = PlainImage(1, 1, 10, 5, WindowCell);
  PushWindow(AsImage(small.data()));
  ASSERT_EQ(WindowError, 0);
  WindowStackNode* top = WindowStackTop;
  const std::uint32_t free_before = Free();
  const Bytes before = Screen();
  // Room for the node but not for the save of a large window.
  Bytes large = PlainImage(1, 1, 80, 25, WindowCell);
  PushShowWindow(0, AsImage(large.data()));
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_EQ(WindowStackTop, top);
  EXPECT_EQ(NodeUp(top), nullptr);
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Free(), free_before);
  EXPECT_EQ(Screen(), before);  // not drawn
  // No room even for the node.
  void* hog = nullptr;
  QxGetMem(hog, static_cast<std::uint16_t>(machine().heap().MaxAvail()));
  PushWindow(AsImage(small.data()));
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_EQ(WindowStackTop, top);
}

TEST_F(WindowStackTest, PushOfARectangleOffTheScreenIsRefusedWithoutAllocating) {
  const std::uint32_t free_before = Free();
  Bytes w = PlainImage(70, 20, 90, 30, WindowCell);
  PushShowWindow(0, AsImage(w.data()));
  EXPECT_EQ(WindowError, kErrBadImage);
  EXPECT_EQ(Free(), free_before);
  EXPECT_EQ(Depth(), 0);
  Bytes dest(14 + 2000, 0xEE);
  ReadScreenArea(AsImage(w.data()), AsImage(dest.data()));
  EXPECT_EQ(WindowError, kErrBadImage);
  EXPECT_EQ(dest[14], 0xEE);
}

TEST_F(WindowStackTest, ReadScreenAreaTakesTheCellsAndTheHeaderAsPlain) {
  FillScreen();
  Bytes w = PackedImage(3, 2, 9, 4, WindowCell);
  Bytes dest(14 + 42);
  ReadScreenArea(AsImage(w.data()), AsImage(dest.data()));
  EXPECT_EQ(WindowError, 0);
  EXPECT_EQ(KindLetter(AsImage(dest.data())), 'S');
  EXPECT_EQ(PackedLength(AsImage(dest.data())), PackedLength(AsImage(w.data())));
  EXPECT_EQ(dest[14], ScreenCell(3, 2).first);
  EXPECT_EQ(dest[14 + 41], ScreenCell(9, 4).second);
  SetCursor(6, 7);
  ReadScreenArea(AsImage(w.data()), AsImage(dest.data()));
  std::int16_t s = 0, e = 0;
  GetCursor(s, e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 7);
}

}  // namespace
}  // namespace qx::test
