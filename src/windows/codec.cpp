// ExpandCells and PackCells. The decoder reads the two sections apart, as they were written:
// the characters into one scratch row and the attributes into another, then interleaves the two
// rows into cells. With SSE2 the character section is scanned 64 bytes at a time for the bytes
// that start runs; the literals between them move as 16-byte blocks, runs are filled with 16-byte
// stores. Other machines, and images larger than the scratch rows, read one cell at a time.
#include "windows/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "windows/window_image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qx {

namespace {

inline std::size_t Count(std::uint8_t n) {
  return n == 0 ? 256 : n;
}

// The reading rule one cell at a time.
bool ExpandCellByCell(std::span<const std::uint8_t> packed, std::size_t attr_offset, std::size_t n,
                      std::uint8_t* out) {
  const std::uint8_t* p = packed.data();
  std::size_t ci = 2;
  std::size_t ai = attr_offset;
  std::size_t char_left = 0;
  std::size_t attr_left = 0;
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (char_left == 0) {
      if (ci >= attr_offset) return false;
      ch = p[ci];
      if (IsRunChar(ch)) {
        if (ci + 1 >= attr_offset) return false;
        char_left = Count(p[ci + 1]);
        ci += 2;
      } else {
        char_left = 1;
        ci += 1;
      }
    }
    if (attr_left == 0) {
      if (ai + 1 >= packed.size()) return false;
      attr = p[ai];
      attr_left = Count(p[ai + 1]);
      ai += 2;
    }
    out[2 * k] = ch;
    out[2 * k + 1] = attr;
    --char_left;
    --attr_left;
  }
  return true;
}

#if defined(__SSE2__)

// The scratch rows hold this many cells; larger images are read cell by cell.
constexpr std::size_t kRowCells = 4096;
// Stores run past the last cell: a run may begin 15 cells beyond it (after a literal block)
// and is filled in whole blocks, at most 256 cells.
constexpr std::size_t kRowSlack = 16 + 256 + 16;
// How far a word of the character section reads from its first byte: the 64 bytes scanned and
// a literal block that starts at the last of them.
constexpr std::size_t kWordReach = 64 + 16;

struct alignas(16) Block {
  std::uint8_t b[16];
};

constexpr std::array<Block, 256> kSplat = [] {
  std::array<Block, 256> t{};
  for (int v = 0; v < 256; ++v) {
    for (auto& b : t[v].b) b = static_cast<std::uint8_t>(v);
  }
  return t;
}();

constexpr std::array<std::uint16_t, 256> kCount = [] {
  std::array<std::uint16_t, 256> t{};
  for (int n = 0; n < 256; ++n) t[n] = static_cast<std::uint16_t>(n == 0 ? 256 : n);
  return t;
}();

inline __m128i Splat(std::uint8_t v) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kSplat[v].b));
}
inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Bit i is set where byte i of the 64 at p is a run character.
inline std::uint64_t RunCharMask(const std::uint8_t* p) {
  const __m128i not_blank_bit = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i single = _mm_set1_epi8(static_cast<char>(0xC4));
  const __m128i dbl = _mm_set1_epi8(static_cast<char>(0xCD));
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const __m128i c = Load(p + 16 * i);
    const __m128i nul_or_blank =
        _mm_cmpeq_epi8(_mm_and_si128(c, not_blank_bit), _mm_setzero_si128());
    const __m128i line = _mm_or_si128(_mm_cmpeq_epi8(c, single), _mm_cmpeq_epi8(c, dbl));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(nul_or_blank, line)));
    mask |= std::uint64_t{bits} << (16 * i);
  }
  return mask;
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

// Fills `len` (1 to 256) bytes of a scratch row with v in whole blocks, at least two.
inline void FillRun(std::uint8_t* out, __m128i v, std::size_t len) {
  Store(out, v);
  Store(out + 16, v);
  if (len > 32) [[unlikely]] {
    for (std::size_t j = 32; j < len; j += 16) Store(out + j, v);
  }
}

// The characters of n cells from the character section, packed[2, attr_offset), into `row`;
// false when the section ends first. Every store lands in order, so bytes a block writes past
// its token are put right by the tokens that follow.
bool ExpandChars(std::span<const std::uint8_t> packed, std::size_t attr_offset, std::size_t n,
                 std::uint8_t* row) {
  // A word reads kWordReach bytes; near the end of the data the rest of it is copied into
  // `tail` and read there, from 16 bytes before the word (literals are never further behind).
  alignas(16) std::uint8_t tail[16 + 2 * kWordReach];
  const std::uint8_t* base = packed.data();  // the byte at position i is base[i - shift]
  std::size_t shift = 0;
  bool in_tail = false;

  std::uint8_t* out = row;
  std::uint8_t* const done = row + n;
  std::size_t lit = 2;           // the first literal not yet stored; always a token start
  std::uint64_t count_byte = 0;  // 1 when the word begins with the count byte of a run
  for (std::size_t w0 = 2; w0 < attr_offset; w0 += 64) {
    if (!in_tail && w0 + kWordReach > packed.size()) {
      shift = w0 >= 16 ? w0 - 16 : 0;
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, packed.data() + shift, packed.size() - shift);
      base = tail;
      in_tail = true;
    }
    const std::uint8_t* w = base + (w0 - shift);
    const std::size_t avail = attr_offset - w0;
    const bool last = avail <= 64;
    std::size_t end = last ? attr_offset : w0 + 64;  // the literals this word may store
    std::uint64_t runs = RunCharMask(w) & ~count_byte;
    if (avail < 64) runs &= (std::uint64_t{1} << avail) - 1;
    std::uint64_t heads = RunHeads(runs);
    if (last && (heads >> (avail - 1) & 1)) {
      heads ^= std::uint64_t{1} << (avail - 1);  // its count byte is missing: the section ends
      end = attr_offset - 1;
    }
    count_byte = heads >> 63;

    const std::uint8_t* from = base + (lit - shift);
    while (heads != 0) {
      const std::uint8_t* head = w + std::countr_zero(heads);
      heads &= heads - 1;
      auto k = static_cast<std::size_t>(head - from);  // literals before the run
      if (k >= 16) [[unlikely]] {
        for (; k >= 16; k -= 16) {
          Store(out, Load(from));
          from += 16;
          out += 16;
          if (out >= done) return true;
        }
      }
      Store(out, Load(from));
      out += k;
      const std::size_t len = kCount[head[1]];
      FillRun(out, Splat(head[0]), len);
      out += len;
      from = head + 2;
      if (out >= done) return true;
    }
    lit = static_cast<std::size_t>(from - base) + shift;

    // The word's other literals in whole blocks; a part block waits for the next word.
    for (; lit + 16 <= end; lit += 16) {
      Store(out, Load(base + (lit - shift)));
      out += 16;
      if (out >= done) return true;
    }
    if (last) {
      if (lit < end) {
        Store(out, Load(base + (lit - shift)));
        out += end - lit;
      }
      return out >= done;
    }
  }
  return false;
}

// The attributes of n cells from the attribute section into `row`; false when it ends first.
bool ExpandAttrs(std::span<const std::uint8_t> packed, std::size_t attr_offset, std::size_t n,
                 std::uint8_t* row) {
  const std::uint8_t* pair = packed.data() + attr_offset;
  const std::uint8_t* const end = pair + (packed.size() - attr_offset) / 2 * 2;
  std::uint8_t* out = row;
  std::uint8_t* const done = row + n;
  for (; pair != end; pair += 2) {
    const std::size_t len = kCount[pair[1]];
    FillRun(out, Splat(pair[0]), len);
    out += len;
    if (out >= done) return true;
  }
  return false;
}

// Cells from the two rows, 32 and then 16 at a time, the rest one by one.
void Interleave(const std::uint8_t* chars, const std::uint8_t* attrs, std::size_t n,
                std::uint8_t* out) {
  auto row = [](const std::uint8_t* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  };
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m128i c0 = row(chars + i);
    const __m128i a0 = row(attrs + i);
    const __m128i c1 = row(chars + i + 16);
    const __m128i a1 = row(attrs + i + 16);
    Store(out + 2 * i, _mm_unpacklo_epi8(c0, a0));
    Store(out + 2 * i + 16, _mm_unpackhi_epi8(c0, a0));
    Store(out + 2 * i + 32, _mm_unpacklo_epi8(c1, a1));
    Store(out + 2 * i + 48, _mm_unpackhi_epi8(c1, a1));
  }
  for (; i + 16 <= n; i += 16) {
    const __m128i c = row(chars + i);
    const __m128i a = row(attrs + i);
    Store(out + 2 * i, _mm_unpacklo_epi8(c, a));
    Store(out + 2 * i + 16, _mm_unpackhi_epi8(c, a));
  }
  for (; i < n; ++i) {
    out[2 * i] = chars[i];
    out[2 * i + 1] = attrs[i];
  }
}

#endif  // __SSE2__

// Appends bytes to a bounded output; remembers whether anything did not fit.
class Emitter {
 public:
  explicit Emitter(std::span<std::uint8_t> out) : out_(out) {}
  void Put(std::uint8_t a) {
    if (pos_ < out_.size()) {
      out_[pos_] = a;
    } else {
      overflow_ = true;
    }
    ++pos_;
  }
  void Put(std::uint8_t a, std::uint8_t b) {
    Put(a);
    Put(b);
  }
  std::size_t pos() const { return pos_; }
  bool overflow() const { return overflow_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t pos_ = 0;
  bool overflow_ = false;
};

// The length of the run of equal values starting at cell i (stride 2 from `base`), at most 255
// and never beyond cell n.
inline std::size_t RunLength(const std::uint8_t* base, std::size_t i, std::size_t n) {
  const std::uint8_t v = base[2 * i];
  const std::size_t limit = std::min<std::size_t>(n - i, 255);
  std::size_t len = 1;
  while (len < limit && base[2 * (i + len)] == v) ++len;
  return len;
}

}  // namespace

bool ExpandCells(std::span<const std::uint8_t> packed, std::span<std::uint8_t> cells) {
  const std::size_t n = cells.size() / 2;
  if (n == 0) return true;
  if (packed.size() < 2) return false;
  const std::size_t attr_offset = LoadWord(packed.data());
  if (attr_offset < 2 || attr_offset > packed.size()) return false;
#if defined(__SSE2__)
  if (n <= kRowCells) {
    alignas(16) std::uint8_t chars[kRowCells + kRowSlack];
    alignas(16) std::uint8_t attrs[kRowCells + kRowSlack];
    if (!ExpandChars(packed, attr_offset, n, chars)) return false;
    if (!ExpandAttrs(packed, attr_offset, n, attrs)) return false;
    Interleave(chars, attrs, n, cells.data());
    return true;
  }
#endif
  return ExpandCellByCell(packed, attr_offset, n, cells.data());
}

std::optional<std::size_t> PackCells(std::span<const std::uint8_t> cells,
                                     std::span<std::uint8_t> out) {
  const std::size_t n = cells.size() / 2;
  const std::uint8_t* chars = cells.data();
  const std::uint8_t* attrs = cells.data() + 1;
  Emitter e(out);
  e.Put(0, 0);  // AttrOffset, filled in below

  for (std::size_t i = 0; i < n;) {
    const std::uint8_t ch = chars[2 * i];
    if (!IsRunChar(ch)) {
      e.Put(ch);
      ++i;
      continue;
    }
    const std::size_t len = RunLength(chars, i, n);
    e.Put(ch, static_cast<std::uint8_t>(len));
    i += len;
  }
  const std::size_t attr_offset = e.pos();
  for (std::size_t i = 0; i < n;) {
    const std::size_t len = RunLength(attrs, i, n);
    e.Put(attrs[2 * i], static_cast<std::uint8_t>(len));
    i += len;
  }
  if (e.overflow() || e.pos() > 0xFFFF) return std::nullopt;
  StoreWord(out.data(), static_cast<std::uint16_t>(attr_offset));
  return e.pos();
}

}  // namespace qx
