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
