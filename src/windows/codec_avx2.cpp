// The fast reader of packed cells. It reads the two sections apart, as they were written: the
// characters into one scratch row and the attributes into another, then interleaves the rows
// into cells. The character section is scanned 64 bytes at a time for the bytes that start
// runs; the literals between them move as 16-byte blocks and runs are filled with 16-byte
// stores, which land in order, so the bytes a block writes past its token are put right by the
// tokens that follow. The end of the cells is looked for once per 64 bytes of characters and
// once per group of attribute runs; the rows have room for the stores in between.
#include "windows/codec_avx2.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace qx {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

// A word of the character section holds at most 32 run heads (each is followed by its count),
// and each writes at most 16 literal and 256 run bytes past the cells before it.
constexpr std::size_t kRowSlack = 32 * (16 + 256) + 16;
// Attribute runs between two checks for the end: 8 runs write at most 8 * (256 + 32) bytes.
constexpr std::size_t kAttrGroup = 8;
// How far past the character section the reader looks: a 64-byte word that begins at its last
// byte.
constexpr std::size_t kReadSlack = 64;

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
[[gnu::target("avx2")]] inline __m128i Splat(std::uint8_t v) {
  return _mm_set1_epi8(static_cast<char>(v));
}

// Copies k bytes (k > 0) as whole blocks, reading and writing up to 15 bytes past them.
[[gnu::target("avx2")]] inline void CopyBlocks(std::uint8_t* out, const std::uint8_t* from,
                                               std::size_t k) {
  for (std::size_t j = 0; j < k; j += 16) Store(out + j, Load(from + j));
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

// The characters of n cells from the character section, packed[2, attr_offset), into `row`;
// false when the section ends first.
[[gnu::target("avx2,bmi,bmi2")]] bool ExpandChars(std::span<const std::uint8_t> packed,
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

  std::uint8_t* out = row;                     // past the cells decoded so far
  const std::uint8_t* from = section;          // the first literal not yet stored
  const std::uint8_t* end = section + length;  // where the last literals stop
  std::uint64_t count_byte = 0;                // 1 when the word begins with a run's count
  for (std::size_t w = 0; w < length; w += 64) {
    std::uint64_t heads = RunHeads(RunCharMask(section + w) & ~count_byte);
    const std::size_t left = length - w;
    if (left <= 64) {
      heads &= ~std::uint64_t{0} >> (64 - left);
      if (heads >> (left - 1) & 1) {  // its count byte is missing: the section ends there
        heads ^= std::uint64_t{1} << (left - 1);
        end = section + length - 1;
      }
    }
    count_byte = heads >> 63;
    while (heads != 0) {
      const std::uint8_t* head = section + w + std::countr_zero(heads);
      heads &= heads - 1;
      const auto k = static_cast<std::size_t>(head - from);  // literals before the run
      Store(out, Load(from));
      if (k > 16) [[unlikely]] {
        const auto cells = static_cast<std::size_t>(out - row);
        if (cells + k >= n) {  // the literals complete the cells
          if (cells < n) CopyBlocks(out, from, n - cells);
          return true;
        }
        CopyBlocks(out + 16, from + 16, k - 16);
      }
      out += k;
      const std::size_t len = Count(head[1]);
      const __m128i v = Splat(head[0]);
      Store(out, v);
      if (len > 16) [[unlikely]] {
        for (std::size_t j = 16; j < len; j += 16) Store(out + j, v);
      }
      out += len;
      from = head + 2;
    }
    if (out >= row + n) return true;
  }
  const auto cells = static_cast<std::size_t>(out - row);
  if (cells + static_cast<std::size_t>(end - from) < n) return false;
  CopyBlocks(out, from, n - cells);
  return true;
}

// One attribute run at `out`, in whole blocks, at least two.
[[gnu::target("avx2")]] inline std::size_t FillAttrRun(std::uint8_t* out,
                                                       const std::uint8_t* pair) {
  const std::size_t len = Count(pair[1]);
  const __m128i v = Splat(pair[0]);
  Store(out, v);
  Store(out + 16, v);
  if (len > 32) [[unlikely]] {
    for (std::size_t j = 32; j < len; j += 16) Store(out + j, v);
  }
  return len;
}

// The attributes of n cells from the attribute section into `row`; false when it ends first.
[[gnu::target("avx2")]] bool ExpandAttrs(std::span<const std::uint8_t> packed,
                                         std::size_t attr_offset, std::size_t n,
                                         std::uint8_t* row) {
  const std::uint8_t* pair = packed.data() + attr_offset;
  const std::size_t pairs = (packed.size() - attr_offset) / 2;
  std::size_t cells = 0;
  std::size_t i = 0;
  for (; i + kAttrGroup <= pairs; i += kAttrGroup) {
    for (std::size_t r = 0; r < kAttrGroup; ++r)
      cells += FillAttrRun(row + cells, pair + 2 * (i + r));
    if (cells >= n) return true;
  }
  for (; i < pairs; ++i) {
    cells += FillAttrRun(row + cells, pair + 2 * i);
    if (cells >= n) return true;
  }
  return false;
}

// Cells from the two rows, 16 at a time (aligned stores once the output allows), the rest one
// by one.
[[gnu::target("avx2")]] void Interleave(const std::uint8_t* chars, const std::uint8_t* attrs,
                                        std::size_t n, std::uint8_t* out) {
  std::size_t i = 0;
  const auto misalign = reinterpret_cast<std::uintptr_t>(out) % 16;
  if (misalign % 2 == 0) {
    for (; i < n && (misalign + 2 * i) % 16 != 0; ++i) {
      out[2 * i] = chars[i];
      out[2 * i + 1] = attrs[i];
    }
    for (; i + 16 <= n; i += 16) {
      const __m128i c = Load(chars + i);
      const __m128i a = Load(attrs + i);
      _mm_store_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(c, a));
      _mm_store_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(c, a));
    }
  } else {
    for (; i + 16 <= n; i += 16) {
      const __m128i c = Load(chars + i);
      const __m128i a = Load(attrs + i);
      Store(out + 2 * i, _mm_unpacklo_epi8(c, a));
      Store(out + 2 * i + 16, _mm_unpackhi_epi8(c, a));
    }
  }
  for (; i < n; ++i) {
    out[2 * i] = chars[i];
    out[2 * i + 1] = attrs[i];
  }
}

}  // namespace

bool Avx2Expands() {
  static const bool kAvailable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
  }();
  return kAvailable;
}

bool ExpandCellsAvx2(std::span<const std::uint8_t> packed, std::size_t attr_offset, std::size_t n,
                     std::uint8_t* out) {
  alignas(32) std::uint8_t chars[kAvx2MaxCells + kRowSlack];
  alignas(32) std::uint8_t attrs[kAvx2MaxCells + kRowSlack];
  if (!ExpandChars(packed, attr_offset, n, chars)) return false;
  if (!ExpandAttrs(packed, attr_offset, n, attrs)) return false;
  Interleave(chars, attrs, n, out);
  return true;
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
