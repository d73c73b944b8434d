// Heap blocks through QxGetMem/QxFreeMem/FreeWindow, the work buffers and the engine start-up.
#include <gtest/gtest.h>

#include "screen/video_state.h"
#include "windows/engine_fixture.h"
#include "windows/engine_globals.h"
#include "windows/show_window.h"
#include "windows/window_memory.h"
#include "windows/window_stack.h"

namespace qx::test {
namespace {

class WindowMemoryTest : public EngineTest {};

TEST_F(WindowMemoryTest, RequestUpToTheLargestFreeBlockSucceedsOneByteMoreFails) {
  BootEngine(WithHeap(20000));
  const auto largest = static_cast<std::uint16_t>(machine().heap().MaxAvail());
  void* p = reinterpret_cast<void*>(1);
  QxGetMem(p, static_cast<std::uint16_t>(largest + 1));
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(WindowError, kErrNoMemory);
  QxGetMem(p, largest);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(WindowError, kErrNone);
  EXPECT_EQ(machine().heap().MaxAvail(), 0u);
}

TEST_F(WindowMemoryTest, FreeingNilIsReportedAndFreesNothing) {
  const std::uint32_t before = Free();
  void* p = nullptr;
  QxFreeMem(p, 100);
  EXPECT_EQ(WindowError, kErrNil);
  FreeWindow(nullptr);
  EXPECT_EQ(WindowError, kErrNil);
  // An image that is not a heap block (a stored window, say) is refused the same way.
  Bytes stored = PlainImage(1, 1, 2, 2, WindowCell);
  FreeWindow(AsImage(stored.data()));
  EXPECT_EQ(WindowError, kErrNil);
  EXPECT_EQ(Free(), before);

  QxGetMem(p, 100);
  ASSERT_NE(p, nullptr);
  QxFreeMem(p, 100);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(WindowError, kErrNone);
  EXPECT_EQ(Free(), before);
}

TEST_F(WindowMemoryTest, FreeWindowReturnsTheSizeItsHeaderGives) {
  // A packed image's block is 14 + PackedLength, a plain one's 14 + CellBytes, whatever stale
  // value the other field holds.
  const Bytes packed = PackedImage(3, 3, 40, 12, WindowCell);
  const Bytes plain = PlainImage(3, 3, 40, 12, WindowCell);
  for (const Bytes* image : {&packed, &plain}) {
    const std::uint32_t before = Free();
    WindowImage* w = nullptr;
    QxGetMem(w, static_cast<std::uint16_t>(image->size()));
    ASSERT_NE(w, nullptr);
    std::copy(image->begin(), image->end(), ImageBytes(w));
    if (!IsPacked(w)) SetPackedLength(w, 9999);
    EXPECT_LT(Free(), before);
    FreeWindow(w);
    EXPECT_EQ(WindowError, kErrNone);
    EXPECT_EQ(Free(), before);
  }
}

TEST_F(WindowMemoryTest, FirstPackedShowTakesTheExpandBufferLaterOnesNothing) {
  Bytes a = PackedImage(1, 1, 30, 10, WindowCell);
  Bytes b = PackedImage(20, 5, 70, 20, WindowCell);
  Bytes plain = PlainImage(1, 1, 30, 10, WindowCell);
  const std::uint32_t before = Free();
  ShowWindow(0, AsImage(plain.data()));
  EXPECT_EQ(Free(), before);  // plain images are drawn without a buffer
  EXPECT_FALSE(ExpandBufferAllocated);
  ShowWindow(0, AsImage(a.data()));
  EXPECT_TRUE(ExpandBufferAllocated);
  EXPECT_EQ(before - Free(), 8016u);  // 8014 bytes in the heap's units of 8
  ShowWindow(6, AsImage(b.data()));
  ShowWindow(0, AsImage(a.data()));
  EXPECT_EQ(before - Free(), 8016u);
}

TEST_F(WindowMemoryTest, StartUpSetsTheGlobalsAndAnEmptyStack) {
  MachineConfig c;
  c.rows = 50;
  BootEngine(c);
  EXPECT_EQ(WindowError, kErrNone);
  EXPECT_EQ(WorkBufferSize, 8014);
  EXPECT_EQ(EffectDelay, 0);
  EXPECT_EQ(ActiveWindow, (ActiveRect{1, 1, 80, 50}));
  ASSERT_NE(WindowStackTop, nullptr);
  EXPECT_EQ(NodeUp(WindowStackTop), nullptr);
  EXPECT_EQ(NodeDown(WindowStackTop), nullptr);
  EXPECT_EQ(NodeSaved(WindowStackTop), nullptr);
  EXPECT_TRUE(Mem().LinearOf(WindowStackTop).has_value());  // a heap block
}

TEST_F(WindowMemoryTest, BootBringsBackTheStartUpValues) {
  EffectDelay = 10;
  AutoMonoMap = true;
  CompressSaves = true;
  WindowError = 92;
  MenuKeyHook = [] {};
  Bytes a = PackedImage(1, 1, 30, 10, WindowCell);
  ShowWindow(0, AsImage(a.data()));
  Boot();
  EXPECT_EQ(EffectDelay, 0);
  EXPECT_FALSE(AutoMonoMap);
  EXPECT_FALSE(CompressSaves);
  EXPECT_EQ(WindowError, 0);
  EXPECT_EQ(MenuKeyHook, nullptr);
  EXPECT_FALSE(ExpandBufferAllocated);
  EXPECT_EQ(ExpandBuffer, nullptr);
  EXPECT_EQ(WindowStackTop, nullptr);
}

TEST_F(WindowMemoryTest, NoRoomForTheBottomNodeIsReportedNotWrittenThrough) {
  BootEngine(WithHeap(1024));
  void* p = nullptr;
  QxGetMem(p, static_cast<std::uint16_t>(machine().heap().MaxAvail()));  // take it all
  ASSERT_NE(p, nullptr);
  InitWindowEngine();
  EXPECT_EQ(WindowError, kErrNoMemory);
  EXPECT_EQ(WindowStackTop, nullptr);
  Bytes w = PlainImage(1, 1, 5, 5, WindowCell);
  PushWindow(AsImage(w.data()));
  EXPECT_EQ(WindowError, kErrNoMemory);
  PopWindow(0);
  NoShowPopWindow();
}

}  // namespace
}  // namespace qx::test
