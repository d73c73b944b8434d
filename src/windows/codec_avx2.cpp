// The fast reader of packed cells. The characters are decoded into a scratch row, 16 bytes of
// the section at a time: the count bytes are dropped by one byte shuffle (a run of one cell is
// then just its character), and the rare longer runs are filled in after their character with
// the rest of the 16 moved up behind them. Stores land in order, so the bytes a store writes
// past its place are put right by the ones that follow; the end of the cells is looked for
// once per 64 bytes and the row has room for what is written in between. The attributes are
// then read run by run into a register of 32 cells, which is interleaved with the characters
// and stored whenever it is full.
#include <quorvantix/windows/codec_avx2.h>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace qx {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

// How far past the character section the reader looks: a 64-byte word that begins at its last
// byte.
constexpr std::size_t kReadSlack = 64;
// A 64-byte word moves the character row on by at most 64 characters and 32 runs of 255 more
// cells each; a store reaches at most 128 bytes past where it lands.
constexpr std::size_t kRowSlack = 64 + 32 * 255 + 128;

// A count byte's number of cells: 1 to 255, and 0 for 256.
inline std::size_t Count(std::uint8_t n) {
  return static_cast<std::size_t>(static_cast<std::uint8_t>(n - 1)) + 1;
}

[[gnu::target("avx2")]] inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::target("avx2")]] inline void Store(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Bit i is set where byte i of the 32 at p is a run character.
[[gnu::target("avx2")]] inline std::uint32_t RunCharBits(const std::uint8_t* p) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i nul_or_blank = _mm256_cmpeq_epi8(
      _mm256_and_si256(c, _mm256_set1_epi8(static_cast<char>(0xDF))), _mm256_setzero_si256());
  const __m256i line =
      _mm256_or_si256(_mm256_cmpeq_epi8(c, _mm256_set1_epi8(static_cast<char>(0xC4))),
                      _mm256_cmpeq_epi8(c, _mm256_set1_epi8(static_cast<char>(0xCD))));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(nul_or_blank, line)));
}

// Bit i is set where byte i of the 64 at p is a run character.
[[gnu::target("avx2")]] inline std::uint64_t RunCharMask(const std::uint8_t* p) {
  return std::uint64_t{RunCharBits(p)} | std::uint64_t{RunCharBits(p + 32)} << 32;
}

// Bit i is set where byte i of the 32 at p is 1.
[[gnu::target("avx2")]] inline std::uint32_t OneBits(const std::uint8_t* p) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_set1_epi8(1))));
}

// Bit i is set where byte i of the 64 at p is 1.
[[gnu::target("avx2")]] inline std::uint64_t OneMask(const std::uint8_t* p) {
  return std::uint64_t{OneBits(p)} | std::uint64_t{OneBits(p + 32)} << 32;
}

// The run characters of `runs` that begin a run rather than serve as the count byte of the one
// before, when bit 0 begins a token: in each stretch of adjacent run characters, every other
// one from the first. Adding a stretch's lowest bit clears the stretch, so the stretches that
// begin on even bits are found at once, and the odd ones are the rest.
inline std::uint64_t RunHeads(std::uint64_t runs) {
  constexpr std::uint64_t kEven = 0x5555555555555555;
  const std::uint64_t starts = runs & ~(runs << 1);
  const std::uint64_t even_stretches = runs & ~(runs + (starts & kEven));
  return (even_stretches & kEven) | (runs & ~even_stretches & ~kEven);
}

// Byte shuffles that gather the bytes of 16 whose mask bits are set to the front, built from
// the two halves of the mask: `lo` holds the positions of the set bits of a low half, `hi`
// those of a high half plus 8 (80h, which gives 0, after them).
struct PackTables {
  alignas(16) std::uint8_t lo[256][16];
  alignas(16) std::uint8_t hi[256][16];
};
constexpr PackTables MakePackTables() {
  PackTables t{};
  for (int m = 0; m < 256; ++m) {
    int k = 0;
    for (int b = 0; b < 8; ++b) {
      if (m >> b & 1) {
        t.lo[m][k] = static_cast<std::uint8_t>(b);
        t.hi[m][k] = static_cast<std::uint8_t>(8 + b);
        ++k;
      }
    }
    for (; k < 16; ++k) t.hi[m][k] = 0x80;
  }
  return t;
}
alignas(64) constexpr PackTables kPack = MakePackTables();
// Load(kShiftUp + 16 - k) is the shuffle that moves every byte k places up (zeros below k);
// Load(kShiftDown + k) the one that moves every byte k places down.
alignas(16) constexpr std::uint8_t kShiftUp[32] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15};
alignas(16) constexpr std::uint8_t kShiftDown[32] = {
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The shuffle that gathers the bytes where the 16 bits of m are set to the front.
[[gnu::target("avx2,popcnt")]] inline __m128i PackShuffle(unsigned m) {
  const unsigned lo = m & 0xFF;
  const unsigned hi = m >> 8;
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.lo[lo]));
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.hi[hi]));
  return _mm_or_si128(low, _mm_shuffle_epi8(high, Load(kShiftUp + 16 - std::popcount(lo))));
}

// Fills `len` cells at `at` with the run character `ch`, in whole stores reaching up to 128
// bytes past `at` (and past `at + len` when the run is longer).
[[gnu::target("avx2")]] inline void FillRun(std::uint8_t* at, std::uint8_t ch, std::size_t len) {
  const __m128i v = _mm_set1_epi8(static_cast<char>(ch));
  Store(at, v);
  Store(at + 16, v);
  const __m256i w = _mm256_broadcastsi128_si256(v);
  auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(at) + 32) &
                                            ~std::uintptr_t{31});  // at + 1 to at + 32
  _mm256_store_si256(reinterpret_cast<__m256i*>(q), w);
  _mm256_store_si256(reinterpret_cast<__m256i*>(q + 32), w);
  _mm256_store_si256(reinterpret_cast<__m256i*>(q + 64), w);
  if (len > 97) [[unlikely]] {
    for (q += 96; q < at + len; q += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(q), w);
  }
}

// The characters of n cells from the character section, packed[2, attr_offset), into `row`;
// false when the section ends first.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] bool ExpandChars(std::span<const std::uint8_t> packed,
                                                         std::size_t attr_offset, std::size_t n,
                                                         std::uint8_t* row) {
  // n cells come from the first 2n bytes of the section (no token has more bytes than twice
  // its cells); reading two more keeps a head on the last byte read out of reach.
  const std::size_t length = std::min(attr_offset - 2, 2 * n + 2);
  const std::uint8_t* section = packed.data() + 2;
  alignas(32) std::uint8_t copy[2 * kAvx2MaxCells + 2 + kReadSlack];
  if (packed.size() - 2 - length < kReadSlack) {  // the data ends too soon: read a copy
    std::memcpy(copy, section, length);
    std::memset(copy + length, 0, kReadSlack);
    section = copy;
  }

  std::uint8_t* out = row;       // past the cells decoded so far
  std::uint64_t count_byte = 0;  // 1 when the word begins with a run's count
  for (std::size_t w = 0; w < length; w += 64) {
    const std::uint8_t* word = section + w;
    std::uint64_t heads = RunHeads(RunCharMask(word) & ~count_byte);
    std::uint64_t valid = ~std::uint64_t{0};
    const std::size_t left = length - w;
    if (left <= 64) {
      valid >>= 64 - left;
      heads &= valid;
      if (heads >> (left - 1) & 1) {  // its count byte is missing: the section ends before it
        heads ^= std::uint64_t{1} << (left - 1);
        valid ^= std::uint64_t{1} << (left - 1);
      }
    }
    const std::uint64_t counts = (heads << 1 | count_byte) & valid;
    count_byte = heads >> 63;
    const std::uint64_t keep = valid & ~counts;
    const std::uint64_t long_counts = counts & ~OneMask(word);
    for (std::size_t j = 0; j < 4; ++j) {
      const std::uint8_t* chunk = word + 16 * j;
      const auto m = static_cast<unsigned>(keep >> (16 * j) & 0xFFFF);
      auto runs = static_cast<unsigned>(long_counts >> (16 * j) & 0xFFFF);
      const __m128i kept = _mm_shuffle_epi8(Load(chunk), PackShuffle(m));
      Store(out, kept);
      // Each run of more than one cell: after its character (the kept byte before its count;
      // for a count at the chunk's first byte, the last of the chunk before, which exists,
      // since the section never begins with a count), the rest of the run, then the rest of
      // the kept bytes once more behind it.
      while (runs != 0) {
        const int p = std::countr_zero(runs);
        runs &= runs - 1;
        const int before = std::popcount(m & ((1u << p) - 1));
        const std::size_t more = Count(chunk[p]) - 1;
        FillRun(out + before, chunk[p - 1], more);
        out += more;
        Store(out + before, _mm_shuffle_epi8(kept, Load(kShiftDown + before)));
      }
      out += std::popcount(m);
    }
    if (out >= row + n) return true;
  }
  return false;
}

// The 32 bytes from kKeepBelow + 32 - k are 80h below k and 0 from k: the blend mask that keeps
// the first k bytes of one register and takes the rest from another.
alignas(32) constexpr std::uint8_t kKeepBelow[64] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// 32 cells at `out` from 32 characters (at an aligned place of the row) and 32 attributes.
[[gnu::target("avx2")]] inline void StoreCells(std::uint8_t* out, const std::uint8_t* chars,
                                               __m256i attrs) {
  // Unpacking works within 16-byte lanes: order the 8-byte quarters 0, 2, 1, 3 first.
  const __m256i c =
      _mm256_permute4x64_epi64(_mm256_load_si256(reinterpret_cast<const __m256i*>(chars)), 0xD8);
  const __m256i a = _mm256_permute4x64_epi64(attrs, 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_unpacklo_epi8(c, a));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_unpackhi_epi8(c, a));
}

// The attributes of n cells from the attribute section, stored with the characters of `chars`
// as cells at `out`; false when the section ends first. The attributes of cells block ..
// block + 31 gather in a register, each run blended in from where the runs before it end.
[[gnu::target("avx2")]] bool ExpandAttrsIntoCells(std::span<const std::uint8_t> packed,
                                                  std::size_t attr_offset, std::size_t n,
                                                  const std::uint8_t* chars, std::uint8_t* out) {
  const std::uint8_t* pair = packed.data() + attr_offset;
  const std::size_t pairs = (packed.size() - attr_offset) / 2;
  std::size_t end = 0;    // of the runs read so far
  std::size_t block = 0;  // the first cell not yet stored; end - block is 0 to 31 here
  __m256i attrs = _mm256_setzero_si256();
  for (std::size_t i = 0; i < pairs; ++i) {
    const __m256i v = _mm256_set1_epi8(static_cast<char>(pair[2 * i]));
    const __m256i keep =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeepBelow + 32 - (end - block)));
    attrs = _mm256_blendv_epi8(v, attrs, keep);
    end += Count(pair[2 * i + 1]);
    for (; block + 32 <= end && block + 32 <= n; block += 32) {
      StoreCells(out + 2 * block, chars + block, attrs);
      attrs = v;
    }
    if (end >= n) {  // the last cells, one by one
      alignas(32) std::uint8_t last[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(last), attrs);
      for (std::size_t k = block; k < n; ++k) {
        out[2 * k] = chars[k];
        out[2 * k + 1] = last[k - block];
      }
      return true;
    }
  }
  return false;
}

}  // namespace

bool Avx2Expands() {
  static const bool kAvailable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  }();
  return kAvailable;
}

bool ExpandCellsAvx2(std::span<const std::uint8_t> packed, std::size_t attr_offset, std::size_t n,
                     std::uint8_t* out) {
  alignas(32) std::uint8_t chars[kAvx2MaxCells + kRowSlack];
  if (!ExpandChars(packed, attr_offset, n, chars)) return false;
  return ExpandAttrsIntoCells(packed, attr_offset, n, chars, out);
}

#else  // no AVX2 reader on this machine

bool Avx2Expands() {
  return false;
}

bool ExpandCellsAvx2(std::span<const std::uint8_t>, std::size_t, std::size_t, std::uint8_t*) {
  return false;
}

#endif

}  // namespace qx
