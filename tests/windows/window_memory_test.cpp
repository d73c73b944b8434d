// Heap blocks through QxGetMem/QxFreeMem/FreeWindow, the work buffers and the engine start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_stack.h>
#include "windows/engine_fixture.h"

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

// A program that lowers WorkBufferSize gets buffers of that size, and every use of them measures
// the window against what they really hold: the heap blocks after them stay as they were.
TEST_F(WindowMemoryTest, SmallerWorkBuffersAreNeverWrittenPast) {
  constexpr std::uint16_t kRoom = 400;  // 200 cells
  constexpr std::uint8_t kFill = 0xA5;
  struct Case {
    const char* what;
    std::function<void()> act;
    std::uint16_t error;
  };
  // 400 cells: more than the buffers hold.
  Bytes large_packed = PackedImage(1, 1, 40, 10, WindowCell);
  Bytes large_plain = PlainImage(1, 1, 40, 10, WindowCell);
  // 150 cells of the screen's pattern, in which nothing repeats: they fit ExpandBuffer, but
  // their packed form (2 + 150 + 300 bytes) does not fit PackBuffer.
  Bytes medium_plain = PlainImage(20, 5, 34, 14, WindowCell);
  const Case cases[] = {
      {"a packed window larger than ExpandBuffer is refused",
       [&] { ShowWindow(0, AsImage(large_packed.data())); }, kErrBadImage},
      {"so is its effect alone", [&] { FadeShow(AsImage(large_packed.data())); }, kErrBadImage},
      {"a packed save of an area larger than ExpandBuffer is saved plain",
       [&] {
         CompressSaves = true;
         PushShowWindow(0, AsImage(large_plain.data()));
         EXPECT_EQ(KindLetter(NodeSaved(WindowStackTop)), 'S');
         PopWindow(0);
       },
       kErrNone},
      {"a save whose packed form is larger than PackBuffer is saved plain",
       [&] {
         CompressSaves = true;
         PushShowWindow(0, AsImage(medium_plain.data()));
         EXPECT_EQ(KindLetter(NodeSaved(WindowStackTop)), 'S');
         PopWindow(0);
       },
       kErrNone},
  };
  for (const Case& c : cases) {
    BootEngine();
    FillScreen();
    WorkBufferSize = kImageHeaderSize + kRoom;
    // Each buffer followed by a block of the program's own.
    ASSERT_TRUE(EnsureExpandBuffer());
    void* after_expand = nullptr;
    QxGetMem(after_expand, 256);
    ASSERT_TRUE(EnsurePackBuffer());
    void* after_pack = nullptr;
    QxGetMem(after_pack, 256);
    ASSERT_NE(after_pack, nullptr);
    for (void* block : {after_expand, after_pack}) std::memset(block, kFill, 256);
    const std::uint32_t free = Free();
    const Bytes screen = Screen();

    c.act();
    EXPECT_EQ(WindowError, c.error) << c.what;
    for (void* block : {after_expand, after_pack}) {
      const auto* bytes = static_cast<const std::uint8_t*>(block);
      EXPECT_TRUE(std::all_of(bytes, bytes + 256, [](std::uint8_t b) { return b == kFill; }))
          << c.what;
    }
    EXPECT_EQ(Free(), free) << c.what;
    EXPECT_EQ(Screen(), screen) << c.what;
  }

  // A buffer keeps the size it was allocated with, whatever WorkBufferSize says later.
  BootEngine();
  Bytes full = PackedImage(1, 1, 80, 25, WindowCell);
  ShowWindow(0, AsImage(full.data()));
  ASSERT_EQ(WindowError, 0);
  WorkBufferSize = kImageHeaderSize + kRoom;
  FillScreen();
  ShowWindow(0, AsImage(full.data()));
  EXPECT_EQ(WindowError, 0);
  EXPECT_EQ(Cell(80, 25)[0], WindowCell(80, 25).first);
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
