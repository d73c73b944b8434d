// The five block moves: what each copies for a given count, the transparent and shadow cells of
// TMoveScreen, the forward direction of every copy, and which accesses wait for the retrace.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <quorvantix/platform/console.h>
#include <quorvantix/screen/block_moves.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

using Move = void (*)(const void*, void*, std::uint16_t);

// Carries the name beside the pointer so that failure messages and generated test names can say
// which move ran.
struct NamedMove {
  const char* name;
  Move move;
};
constexpr NamedMove kMoveScreen{"MoveScreen", MoveScreen};
constexpr NamedMove kFMoveScreen{"FMoveScreen", FMoveScreen};
constexpr NamedMove kTMoveScreen{"TMoveScreen", TMoveScreen};
constexpr NamedMove kAMoveScreen{"AMoveScreen", AMoveScreen};
constexpr NamedMove kCMoveScreen{"CMoveScreen", CMoveScreen};

using Cells = std::array<std::uint8_t, 8>;  // four cells: character, attribute

class BlockMoveTest : public ScreenTest {};

TEST_F(BlockMoveTest, TMoveScreenLeavesTransparentCellsAndShadowsShadowCells) {
  // Two values show that the attribute comes from ShadowAttr at the time of the move and is not a
  // fixed one.
  for (const std::uint8_t shadow : {std::uint8_t{0x08}, std::uint8_t{0x07}}) {
    // A fresh screen for each pass, and ShadowAttr is set only after it, so nothing is left over
    // from the pass before.
    BootScreen();
    ShadowAttr = shadow;
    PutCells(1, 1, "xyz", 0x1F);
    const std::array<std::uint16_t, 3> words{0x0741, kTransparentCell, kShadowCell};
    std::array<std::uint8_t, 6> source{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      // Low byte first, as a cell lies in memory: 0x0741 becomes 0x41 ('A') and then attribute
      // 0x07.
      source[2 * i] = static_cast<std::uint8_t>(words[i]);
      source[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    TMoveScreen(source.data(), CellPtr(1, 1), 6);
    // The shadow cell keeps its 'z' and changes only its attribute, while the transparent cell
    // keeps both of its bytes.
    EXPECT_EQ(RowText(1, 1, 3), "Ayz");
    EXPECT_EQ(AttrAt(1, 1), 0x07);
    EXPECT_EQ(AttrAt(2, 1), 0x1F);
    EXPECT_EQ(AttrAt(3, 1), shadow);
  }
}

struct CountCase {
  NamedMove move;
  std::uint16_t count;
  Cells expected;  // the destination after the move
};

class BlockMoveCountTest : public BlockMoveTest, public ::testing::WithParamInterface<CountCase> {};

// MoveScreen counts bytes, so 7 stops between the last character and its attribute. The other four
// drop an odd byte: 7 moves three cells and 1 moves none. AMoveScreen and CMoveScreen still step
// through the source in whole cells, taking just the attribute or just the character of each.
TEST_P(BlockMoveCountTest, CopiesWhatTheCountAllows) {
  const CountCase& c = GetParam();
  const Cells source{'A', 0x11, 'B', 0x22, 'C', 0x33, 'D', 0x44};
  PutCells(1, 3, "wxyz", 0x70);
  c.move.move(source.data(), CellPtr(1, 3), c.count);
  Cells got{};
  // Reads back all four cells, more than any count here covers, so a write past the count is seen.
  std::copy_n(CellPtr(1, 3), got.size(), got.begin());
  EXPECT_EQ(got, c.expected);
}

// The destination starts as "wxyz" in 70h.
INSTANTIATE_TEST_SUITE_P(
    Counts, BlockMoveCountTest,
    ::testing::Values(CountCase{kMoveScreen, 7, {'A', 0x11, 'B', 0x22, 'C', 0x33, 'D', 0x70}},
                      CountCase{kMoveScreen, 1, {'A', 0x70, 'x', 0x70, 'y', 0x70, 'z', 0x70}},
                      CountCase{kMoveScreen, 0, {'w', 0x70, 'x', 0x70, 'y', 0x70, 'z', 0x70}},
                      CountCase{kFMoveScreen, 7, {'A', 0x11, 'B', 0x22, 'C', 0x33, 'z', 0x70}},
                      CountCase{kFMoveScreen, 1, {'w', 0x70, 'x', 0x70, 'y', 0x70, 'z', 0x70}},
                      CountCase{kTMoveScreen, 7, {'A', 0x11, 'B', 0x22, 'C', 0x33, 'z', 0x70}},
                      CountCase{kTMoveScreen, 1, {'w', 0x70, 'x', 0x70, 'y', 0x70, 'z', 0x70}},
                      CountCase{kAMoveScreen, 7, {'w', 0x11, 'x', 0x22, 'y', 0x33, 'z', 0x70}},
                      CountCase{kAMoveScreen, 1, {'w', 0x70, 'x', 0x70, 'y', 0x70, 'z', 0x70}},
                      CountCase{kCMoveScreen, 7, {'A', 0x70, 'B', 0x70, 'C', 0x70, 'z', 0x70}},
                      CountCase{kCMoveScreen, 1, {'w', 0x70, 'x', 0x70, 'y', 0x70, 'z', 0x70}}),
    [](const auto& tc) {
      // Test names must be unique within a suite, so a pair of move and count may appear only once
      // in the table; the first row becomes "MoveScreen_7".
      return std::string(tc.param.move.name) + "_" + std::to_string(tc.param.count);
    });

// Moving a row one cell to the right onto itself: a forward copy reads what it has just written,
// so the first cell repeats (a memmove would shift the row instead).
TEST_F(BlockMoveTest, EveryMoveCopiesForwardOverAnOverlap) {
  struct Case {
    NamedMove move;
    const char* chars;
    std::array<std::uint8_t, 4> attrs;
  };
  // The row starts as A1 B2 C3 D4, character and attribute. Six bytes go from cell 1 to cell 2, so
  // cells 2 to 4 are written, each from the one just filled. AMoveScreen repeats only the
  // attribute 1 and leaves ABCD; CMoveScreen repeats only the 'A' and leaves 1 2 3 4.
  for (const Case& c :
       {Case{kMoveScreen, "AAAA", {1, 1, 1, 1}}, Case{kFMoveScreen, "AAAA", {1, 1, 1, 1}},
        Case{kTMoveScreen, "AAAA", {1, 1, 1, 1}}, Case{kAMoveScreen, "ABCD", {1, 1, 1, 1}},
        Case{kCMoveScreen, "AAAA", {1, 2, 3, 4}}}) {
    // Laid out again for each case, because the move before has overwritten the row.
    for (int i = 0; i < 4; ++i)
      PutCells(1 + i, 5, std::string(1, char('A' + i)), static_cast<std::uint8_t>(1 + i));
    c.move.move(CellPtr(1, 5), CellPtr(2, 5), 6);
    EXPECT_EQ(RowText(5, 1, 4), c.chars) << c.move.name;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(AttrAt(1 + i, 5), c.attrs[i]) << c.move.name << i;
  }
}

// Where an area lies, for the snow tests.
enum class Place { kHeap, kHost, kColor, kMono, kRom };

struct SnowCase {
  const char* name;
  NamedMove move;
  Place from, to;
  unsigned waits;  // retrace waits for a move of 6 bytes
};

class BlockMoveSnowTest : public BlockMoveTest, public ::testing::WithParamInterface<SnowCase> {
 protected:
  // The waits need CheckSnow, which is set on this CGA but off on the VGA used by the last test.
  void SetUp() override { BootScreen(Adapter(AdapterKind::kCga)); }

  std::uint8_t* Area(Place p) {
    switch (p) {
      case Place::kHeap:
        // Allocated at first use, when SetUp has booted the machine, and kept so that asking again
        // gives the same block.
        if (!heap_block_) heap_block_ = static_cast<std::uint8_t*>(machine().heap().Allocate(16));
        return heap_block_;
      case Place::kHost:
        return host_.data();
      case Place::kColor:
        // Start of the third text row: 80 cells of 2 bytes make 160 bytes a row, so the address is
        // B8140h.
        return Mem().Host(0xB8000 + 2 * 160);
      case Place::kMono:
        return Mem().Host(0xB0000);
      case Place::kRom:
        return Mem().Host(0xC0000);
    }
    return nullptr;
  }

  std::uint8_t* heap_block_ = nullptr;
  std::vector<std::uint8_t> host_ = std::vector<std::uint8_t>(16);
};

// On a fresh CGA each retrace wait takes four status reads (the card's beam model: a scan line
// is four reads, the last in retrace) while the beam stays in the visible lines.
TEST_P(BlockMoveSnowTest, WaitsBeforeEachAccessToASegmentThatMeetsTheTest) {
  const SnowCase& c = GetParam();
  // With CheckSnow off no move would wait, and the rows expecting 0 would pass without proving
  // anything.
  ASSERT_TRUE(CheckSnow);
  // For the colour-to-colour rows both calls give the same address: the cells are moved onto
  // themselves, and reads and writes each have their own waits.
  std::uint8_t* from = Area(c.from);
  std::uint8_t* to = Area(c.to);
  const Cells source{'A', 0x11, 'B', 0x22, 'C', 0x33, 'D', 0x44};
  std::copy(source.begin(), source.end(), from);
  // The transparent cell tells the destination waits of TMoveScreen from its source waits.
  if (c.move.move == TMoveScreen) {
    // Only the second of the three cells is transparent. TMoveScreen still reads it but does not
    // write it, hence 3 waits with colour memory as the source and 2 with it as the destination.
    from[2] = 0xB0;
    from[3] = 0x65;
  }
  // Taken after the cells are laid out, so that only the reads made by the move itself are
  // counted.
  const std::uint32_t before = StatusReads();
  c.move.move(from, to, 6);
  // MoveScreen from heap to colour memory waits 6 times, once a byte, which makes 24 reads;
  // FMoveScreen waits once a cell, which makes 12.
  EXPECT_EQ(StatusReads() - before, 4 * c.waits);
  // AMoveScreen leaves the characters alone, so its proof of having copied is the first attribute.
  if (c.move.move == AMoveScreen) {
    EXPECT_EQ(to[1], 0x11);
  } else {
    EXPECT_EQ(to[0], 'A');
  }
}

// The moves differ in which segments they wait for: reading from C0000h costs FMoveScreen and
// TMoveScreen 3 waits, but MoveScreen and AMoveScreen none. Memory at B0000h costs none in any
// row.
INSTANTIATE_TEST_SUITE_P(
    Segments, BlockMoveSnowTest,
    ::testing::Values(SnowCase{"Move_HeapToColor", kMoveScreen, Place::kHeap, Place::kColor, 6},
                      SnowCase{"Move_ColorToHost", kMoveScreen, Place::kColor, Place::kHost, 6},
                      SnowCase{"Move_ColorToColor", kMoveScreen, Place::kColor, Place::kColor, 12},
                      SnowCase{"Move_RomToHeap", kMoveScreen, Place::kRom, Place::kHeap, 0},
                      SnowCase{"Move_MonoToHeap", kMoveScreen, Place::kMono, Place::kHeap, 0},
                      SnowCase{"F_HeapToColor", kFMoveScreen, Place::kHeap, Place::kColor, 3},
                      SnowCase{"F_RomToHeap", kFMoveScreen, Place::kRom, Place::kHeap, 3},
                      SnowCase{"F_ColorToColor", kFMoveScreen, Place::kColor, Place::kColor, 6},
                      SnowCase{"F_MonoToHost", kFMoveScreen, Place::kMono, Place::kHost, 0},
                      SnowCase{"F_HostToHeap", kFMoveScreen, Place::kHost, Place::kHeap, 0},
                      SnowCase{"T_HeapToColor", kTMoveScreen, Place::kHeap, Place::kColor, 2},
                      SnowCase{"T_ColorToHeap", kTMoveScreen, Place::kColor, Place::kHeap, 3},
                      SnowCase{"T_RomToHost", kTMoveScreen, Place::kRom, Place::kHost, 3},
                      SnowCase{"A_HeapToColor", kAMoveScreen, Place::kHeap, Place::kColor, 3},
                      SnowCase{"A_RomToHeap", kAMoveScreen, Place::kRom, Place::kHeap, 0},
                      SnowCase{"C_ColorToHeap", kCMoveScreen, Place::kColor, Place::kHeap, 3},
                      SnowCase{"C_HostToMono", kCMoveScreen, Place::kHost, Place::kMono, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BlockMoveTest, WaitsOnlyWhileCheckSnowIsSet) {
  const Cells source{'A', 0x11, 'B', 0x22, 'C', 0x33, 'D', 0x44};
  FMoveScreen(source.data(), CellPtr(1, 1), 8);  // VGA: CheckSnow is off
  EXPECT_EQ(StatusReads(), 0u);
  EXPECT_EQ(RowText(1, 1, 4), "ABCD");
  // Set by hand on the same VGA, which shows that the flag decides and not the adapter.
  CheckSnow = true;
  FMoveScreen(source.data(), CellPtr(1, 2), 8);
  // Eight bytes are four cells, with one wait for each write and four reads a wait. The source is
  // the test's own array and adds none.
  EXPECT_EQ(StatusReads(), 16u);
  EXPECT_EQ(RowText(2, 1, 4), "ABCD");
}

}  // namespace
}  // namespace qx::test
