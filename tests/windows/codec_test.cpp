// The cell codec: exact packed bytes for known screens, the reading rule's tolerances, refusal
// of data that cannot hold its cells, and round trips over random images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <quorvantix/windows/codec.h>

namespace qx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cells(std::size_t n, std::uint8_t ch, std::uint8_t attr) {
  Bytes b;
  for (std::size_t i = 0; i < n; ++i) {
    b.push_back(ch);
    b.push_back(attr);
  }
  return b;
}

Bytes Pack(const Bytes& cells) {
  Bytes out(PackedBound(cells.size() / 2));
  const auto len = PackCells(cells, out);
  EXPECT_TRUE(len.has_value());
  out.resize(len.value_or(0));
  return out;
}

// Expands into a buffer with guard bytes after the cells, and checks that the guards survive.
Bytes Expand(const Bytes& packed, std::size_t n, bool* ok = nullptr) {
  Bytes out(2 * n + 16, 0xEE);
  const bool r = ExpandCells(packed, std::span(out).first(2 * n));
  for (std::size_t i = 2 * n; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "written past";
  if (ok) {
    *ok = r;
  } else {
    EXPECT_TRUE(r);
  }
  out.resize(2 * n);
  return out;
}

TEST(CodecTest, BlankScreenPacksToThirtyFourBytes) {
  const Bytes packed = Pack(Cells(2000, 0x20, 0x07));
  Bytes want = {18, 0};
  for (int i = 0; i < 7; ++i) want.insert(want.end(), {0x20, 0xFF});
  want.insert(want.end(), {0x20, 215});
  for (int i = 0; i < 7; ++i) want.insert(want.end(), {0x07, 0xFF});
  want.insert(want.end(), {0x07, 215});
  EXPECT_EQ(packed, want);
  EXPECT_EQ(Expand(packed, 2000), Cells(2000, 0x20, 0x07));
}

TEST(CodecTest, RunCharactersAlwaysCarryACountAndOthersNever) {
  struct Case {
    Bytes cells;
    Bytes chars;  // the character section the packer must write
  };
  const Case cases[] = {
      {{0x00, 7}, {0x00, 1}},
      {{0x20, 7}, {0x20, 1}},
      {{0xC4, 7}, {0xC4, 1}},
      {{0xCD, 7}, {0xCD, 1}},
      {{'A', 7, 'A', 7, 'A', 7}, {'A', 'A', 'A'}},
      {{0xB0, 7, 0xB0, 7}, {0xB0, 0xB0}},
      {{0x20, 7, 0x20, 7, 'x', 7, 0xCD, 7, 0xC4, 7}, {0x20, 2, 'x', 0xCD, 1, 0xC4, 1}},
      {Cells(300, 0x20, 7), {0x20, 0xFF, 0x20, 0x2D}},
  };
  for (const Case& c : cases) {
    const Bytes packed = Pack(c.cells);
    const std::size_t attr_offset = packed[0] | (packed[1] << 8);
    EXPECT_EQ(attr_offset, 2 + c.chars.size());
    EXPECT_EQ(Bytes(packed.begin() + 2, packed.begin() + attr_offset), c.chars);
    EXPECT_EQ(Expand(packed, c.cells.size() / 2), c.cells);
  }
}

TEST(CodecTest, AttributesRunWhateverTheirValueAndSplitAt255) {
  Bytes cells = Cells(256, 'x', 0x65);
  const Bytes more = Cells(2, 'y', 0x1F);
  cells.insert(cells.end(), more.begin(), more.end());
  const Bytes packed = Pack(cells);
  const std::size_t attr_offset = packed[0] | (packed[1] << 8);
  EXPECT_EQ(Bytes(packed.begin() + attr_offset, packed.end()),
            (Bytes{0x65, 255, 0x65, 1, 0x1F, 2}));
}

TEST(CodecTest, CountZeroReadsAs256) {
  // 300 cells: a blank run of 0 (256) and 44, attributes 256 and 44.
  const Bytes packed = {6, 0, 0x20, 0, 0x20, 44, 0x4E, 0, 0x4E, 44};
  EXPECT_EQ(Expand(packed, 300), Cells(300, 0x20, 0x4E));
}

TEST(CodecTest, SurplusTokensAndOverlongLastRunsAreIgnored) {
  // Four cells "AB  " in 1Fh wanted; the character section ends with a blank run of 5 and a
  // surplus 'Z', the attribute section counts 9 cells and has a surplus pair.
  const Bytes packed = {7, 0, 'A', 'B', 0x20, 5, 'Z', 0x1F, 9, 0x70, 3};
  EXPECT_EQ(Expand(packed, 4), (Bytes{'A', 0x1F, 'B', 0x1F, 0x20, 0x1F, 0x20, 0x1F}));
  // The last pair may also count exactly one more than remains.
  const Bytes one_more = {4, 0, 0x20, 3, 0x07, 4};
  EXPECT_EQ(Expand(one_more, 3), Cells(3, 0x20, 0x07));
}

TEST(CodecTest, DataThatCannotHoldItsCellsIsRefused) {
  struct Case {
    const char* what;
    Bytes packed;
    std::size_t cells;
  };
  const Case cases[] = {
      {"no AttrOffset word", {4}, 1},
      {"AttrOffset below 2", {1, 0, 'A', 7, 1}, 1},
      {"AttrOffset past the end", {9, 0, 'A', 7, 1}, 1},
      {"character section too short", {3, 0, 'A', 7, 2}, 2},
      {"run count byte at AttrOffset", {3, 0, 0x20, 7, 2}, 2},
      {"run count byte missing at the end", {3, 0, 'A', 7, 1, 0x20}, 2},
      {"attribute section too short", {4, 0, 'A', 'B', 7, 1}, 2},
      {"attribute pair cut in half", {4, 0, 'A', 'B', 7, 1, 8}, 2},
      {"empty data", {}, 1},
  };
  for (const Case& c : cases) {
    bool ok = true;
    Expand(c.packed, c.cells, &ok);
    EXPECT_FALSE(ok) << c.what;
  }
  // No cells asked: nothing is read, not even the AttrOffset word.
  EXPECT_TRUE(ExpandCells({}, {}));
}

TEST(CodecTest, WorstCaseTakesFourBytesPerCellPlusTwo) {
  // Lone run characters under changing attributes: a (character, 1) and an (attribute, 1) pair
  // per cell. One byte per character would give 3N + 2, which is short by N.
  Bytes cells;
  for (int i = 0; i < 100; ++i) {
    cells.push_back(i % 2 ? 0x20 : 0xC4);
    cells.push_back(static_cast<std::uint8_t>(i));
  }
  const Bytes packed = Pack(cells);
  EXPECT_EQ(packed.size(), 4u * 100u + 2u);
  EXPECT_EQ(packed.size(), PackedBound(100));
  EXPECT_EQ(Expand(packed, 100), cells);
}

TEST(CodecTest, PackingIntoATooSmallBufferFailsWithoutWritingPastIt) {
  // Nothing repeats and no run characters: 3N + 2 bytes exactly.
  Bytes cells;
  for (int i = 0; i < 100; ++i) {
    cells.push_back(static_cast<std::uint8_t>('a' + i % 26));
    cells.push_back(static_cast<std::uint8_t>(i));
  }
  const std::size_t need = 3 * 100 + 2;
  Bytes out(need + 8, 0xEE);
  EXPECT_EQ(PackCells(cells, std::span(out).first(need)), need);
  std::fill(out.begin(), out.end(), 0xEE);
  EXPECT_EQ(PackCells(cells, std::span(out).first(need - 1)), std::nullopt);
  for (std::size_t i = need - 1; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  EXPECT_EQ(PackCells(cells, std::span(out).first(1)), std::nullopt);
}

// Random images with long and short runs of the run characters, other characters, marker
// cells and attribute runs of every length.
Bytes RandomCells(std::mt19937& rng, std::size_t n) {
  static constexpr std::uint8_t kChars[] = {0x00, 0x20, 0xC4, 0xCD, 0xB0, 0xDB, 'A', 0xFF};
  Bytes cells;
  std::uint8_t attr = 0;
  std::size_t attr_left = 0;
  while (cells.size() < 2 * n) {
    std::uint8_t ch = kChars[rng() % 8];
    if (rng() % 3 == 0) ch = static_cast<std::uint8_t>(rng());
    std::size_t run = rng() % 4 == 0 ? rng() % 600 : 1 + rng() % 3;
    for (std::size_t k = 0; k < run && cells.size() < 2 * n; ++k) {
      if (attr_left == 0) {
        attr = rng() % 4 == 0 ? 0x65 : static_cast<std::uint8_t>(rng());
        attr_left = rng() % 2 ? 1 : rng() % 700;
      }
      if (attr_left > 0) --attr_left;
      if (rng() % 50 == 0) {
        cells.push_back(rng() % 2 ? 0xB0 : 0xDB);  // transparent or shadow marker
        cells.push_back(0x65);
      } else {
        cells.push_back(ch);
        cells.push_back(attr);
      }
    }
  }
  return cells;
}

TEST(CodecTest, ExpandPackExpandRoundTripsOnRandomImages) {
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    std::mt19937 rng(seed);
    const std::size_t n = 1 + rng() % 4000;
    const Bytes cells = RandomCells(rng, n);
    const Bytes packed = Pack(cells);
    ASSERT_LE(packed.size(), PackedBound(n)) << "seed " << seed;
    const Bytes expanded = Expand(packed, n);
    ASSERT_EQ(expanded, cells) << "seed " << seed;
    // Packing what was expanded gives the same bytes again: the packer is deterministic and
    // its own output carries no surplus.
    ASSERT_EQ(Pack(expanded), packed) << "seed " << seed;
  }
}

// The reading rule taken one cell at a time, as a model: the cells, or nothing when a section
// runs out first.
std::optional<Bytes> ReadCellByCell(const Bytes& p, std::size_t n) {
  if (n == 0) return Bytes{};
  if (p.size() < 2) return std::nullopt;
  const std::size_t attr_offset = p[0] | (p[1] << 8);
  if (attr_offset < 2 || attr_offset > p.size()) return std::nullopt;
  auto is_run = [](std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xC4 || c == 0xCD; };
  Bytes cells;
  std::size_t ci = 2, ai = attr_offset, char_left = 0, attr_left = 0;
  std::uint8_t ch = 0, attr = 0;
  while (cells.size() < 2 * n) {
    if (char_left == 0) {
      if (ci >= attr_offset) return std::nullopt;
      ch = p[ci];
      if (is_run(ch)) {
        if (ci + 1 >= attr_offset) return std::nullopt;
        char_left = p[ci + 1] == 0 ? 256 : p[ci + 1];
        ci += 2;
      } else {
        char_left = 1;
        ci += 1;
      }
    }
    if (attr_left == 0) {
      if (ai + 1 >= p.size()) return std::nullopt;
      attr = p[ai];
      attr_left = p[ai + 1] == 0 ? 256 : p[ai + 1];
      ai += 2;
    }
    cells.push_back(ch);
    cells.push_back(attr);
    --char_left;
    --attr_left;
  }
  return cells;
}

// Text as windows hold it: words, single and wider blanks, lines, few attribute runs (so that
// the character section often ends near the end of the data).
Bytes TextCells(std::mt19937& rng, std::size_t n) {
  Bytes cells;
  std::uint8_t attr = 0x17;
  while (cells.size() < 2 * n) {
    const int kind = rng() % 8;
    std::size_t len = 1 + rng() % (kind == 0 ? 300 : 12);
    auto ch = static_cast<std::uint8_t>('a' + rng() % 26);
    if (kind < 3) ch = kind == 0 ? 0x20 : kind == 1 ? 0xC4 : 0xCD;
    if (kind == 3) ch = 0;
    if (rng() % 40 == 0) attr = static_cast<std::uint8_t>(rng());
    for (std::size_t k = 0; k < len && cells.size() < 2 * n; ++k) {
      cells.push_back(kind >= 4 && rng() % 2 ? static_cast<std::uint8_t>('a' + rng() % 26) : ch);
      cells.push_back(attr);
    }
  }
  return cells;
}

TEST(CodecTest, ExpandFollowsTheReadingRuleOnDamagedData) {
  // Every size class the decoder treats apart: small, full-screen, and beyond 4096 cells; data
  // that ends close behind the character section; cut, flipped, zeroed and surplus bytes.
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    const std::size_t sizes[] = {1 + rng() % 40, 1 + rng() % 4100, 3990 + rng() % 1100};
    const std::size_t n = sizes[rng() % 3];
    const Bytes cells = rng() % 2 ? TextCells(rng, n) : RandomCells(rng, n);
    Bytes packed = Pack(cells);
    switch (rng() % 6) {
      case 0:
        packed.resize(rng() % (packed.size() + 1));
        break;
      case 1:
        for (int f = 0; f < 4; ++f)
          packed[rng() % packed.size()] = static_cast<std::uint8_t>(rng());
        break;
      case 2:
        for (std::size_t i = 2; i < packed.size(); ++i) {
          if (rng() % 30 == 0) packed[i] = 0;
        }
        break;
      case 3:
        for (int f = 0; f < 20; ++f) packed.push_back(static_cast<std::uint8_t>(rng()));
        break;
      case 4: {  // the sections' boundary moved
        const std::size_t attr_offset = 2 + rng() % (packed.size() - 1);
        packed[0] = static_cast<std::uint8_t>(attr_offset);
        packed[1] = static_cast<std::uint8_t>(attr_offset >> 8);
        break;
      }
      default:
        break;
    }
    // As many cells as were packed, or a few more or fewer.
    const std::size_t want = rng() % 3 ? n : n + rng() % 40 - std::min<std::size_t>(n, 20);
    const std::optional<Bytes> model = ReadCellByCell(packed, want);
    bool ok = false;
    const Bytes got = Expand(Bytes(packed), want, &ok);  // a copy: no spare capacity to read
    ASSERT_EQ(ok, model.has_value()) << "seed " << seed;
    if (ok) {
      ASSERT_EQ(got, *model) << "seed " << seed;
    }
  }
}

TEST(CodecTest, StoredDataWithSurplusRoundTripsToTheSameCells) {
  // Data as a stored window may carry it: surplus tokens in both sections and an over-long
  // last run. Packing the expansion gives different bytes that expand to the same cells.
  const Bytes stored = {8, 0, 0xDA, 0xC4, 3, 0xBF, 0xCD, 9, 0x1F, 3, 0x1E, 3, 0x07, 1};
  const Bytes cells = Expand(stored, 5);
  EXPECT_EQ(cells, (Bytes{0xDA, 0x1F, 0xC4, 0x1F, 0xC4, 0x1F, 0xC4, 0x1E, 0xBF, 0x1E}));
  const Bytes repacked = Pack(cells);
  EXPECT_NE(repacked, stored);
  EXPECT_EQ(Expand(repacked, 5), cells);
}

}  // namespace
}  // namespace qx::test
