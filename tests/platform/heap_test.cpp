#include <gtest/gtest.h>

#include "support/machine_fixture.h"

namespace qx::test {

class HeapTest : public MachineTest {};

TEST_F(HeapTest, MaxAvailIsExactAndOneMoreByteFails) {
  MachineConfig c;
  c.heap_bytes = 4096;
  Boot(c);
  Heap& heap = machine().heap();
  EXPECT_EQ(heap.MaxAvail(), 4096u);
  void* small = heap.Allocate(100);
  ASSERT_NE(small, nullptr);
  const std::uint32_t max = heap.MaxAvail();
  EXPECT_EQ(max, 4096u - 104u);  // blocks are taken in units of 8 bytes
  EXPECT_EQ(heap.Allocate(static_cast<std::uint16_t>(max + 1)), nullptr);
  void* rest = heap.Allocate(static_cast<std::uint16_t>(max));
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(heap.MaxAvail(), 0u);
  EXPECT_TRUE(heap.Release(rest, static_cast<std::uint16_t>(max)));
  EXPECT_TRUE(heap.Release(small, 100));
  EXPECT_EQ(heap.MaxAvail(), 4096u);
}

// A block that leaves exactly 8 bytes of its hole, the smallest piece the heap keeps: the piece
// stays free and usable, and the release gives back every byte.
TEST_F(HeapTest, ARemainderOfEightBytesStaysFreeAndTheReleaseGivesEverythingBack) {
  struct Case {
    const char* name;
    std::uint16_t hole;  // bytes of the hole the block is taken from
    std::uint16_t size;  // asked for
    bool at_the_end;     // the hole is the free end of the heap, else between two blocks
  };
  const Case cases[] = {
      {"end of the heap", 4096, 4088, true},
      {"end, the request rounded up", 4096, 4081, true},
      {"hole between blocks", 64, 56, false},
      {"hole, the request rounded up", 64, 49, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.heap_bytes = c.at_the_end ? c.hole : 4096;
    Boot(config);
    Heap& heap = machine().heap();
    void* before = nullptr;
    void* after = nullptr;
    if (!c.at_the_end) {
      before = heap.Allocate(64);
      void* hole = heap.Allocate(c.hole);
      after = heap.Allocate(64);
      ASSERT_TRUE(before && hole && after);
      ASSERT_TRUE(heap.Release(hole, c.hole));
    }
    const std::uint32_t free_total = heap.MemAvail(), largest = heap.MaxAvail();

    void* block = heap.Allocate(c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.MemAvail(), free_total - (c.hole - 8u));
    EXPECT_EQ(heap.MaxAvail(), c.at_the_end ? 8u : largest);
    void* piece = heap.Allocate(8);  // the remainder, right behind the block
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(machine().memory().LinearOf(piece).value(),
              machine().memory().LinearOf(block).value() + c.hole - 8u);
    EXPECT_EQ(heap.MemAvail(), free_total - c.hole);
    ASSERT_TRUE(heap.Release(piece, 8));

    ASSERT_TRUE(heap.Release(block, c.size));
    EXPECT_EQ(heap.MemAvail(), free_total);
    EXPECT_EQ(heap.MaxAvail(), largest);
    if (!c.at_the_end) {
      ASSERT_TRUE(heap.Release(before, 64));
      ASSERT_TRUE(heap.Release(after, 64));
      EXPECT_EQ(heap.MaxAvail(), 4096u);  // all one block again
    }
  }
}

TEST_F(HeapTest, FirstFitReusesTheLowestHoleAndMergesNeighbours) {
  Heap& heap = machine().heap();
  const std::uint32_t total = heap.MemAvail();
  void* a = heap.Allocate(64);
  void* b = heap.Allocate(64);
  void* c = heap.Allocate(64);
  ASSERT_TRUE(a && b && c);
  ASSERT_TRUE(heap.Release(a, 64));
  EXPECT_EQ(heap.Allocate(32), a);  // the first hole that fits, at the lowest address
  ASSERT_TRUE(heap.Release(a, 32));
  ASSERT_TRUE(heap.Release(b, 64));
  ASSERT_TRUE(heap.Release(c, 64));
  EXPECT_EQ(heap.MemAvail(), total);
  EXPECT_EQ(heap.MaxAvail(), total);  // everything merged back into one block
}

TEST_F(HeapTest, BlocksLieInEmulatedMemoryAndBadFreesAreRefused) {
  Heap& heap = machine().heap();
  void* a = heap.Allocate(10);
  ASSERT_NE(a, nullptr);
  const auto linear = machine().memory().LinearOf(a);
  ASSERT_TRUE(linear);
  EXPECT_GE(*linear, layout::kHeapStart);
  const std::uint32_t before = heap.MemAvail();
  int local = 0;
  EXPECT_FALSE(heap.Release(&local, 10));  // not a heap block
  EXPECT_FALSE(heap.Release(a, 200));      // wrong size
  EXPECT_EQ(heap.MemAvail(), before);
  EXPECT_TRUE(heap.Release(a, 10));
  EXPECT_FALSE(heap.Release(a, 10));  // twice
}

}  // namespace qx::test
