// ExpandCells and PackCells. The decoder works run by run: a stretch of cells with one
// character and one attribute is filled at once, and literal characters under one attribute
// run are copied in a tight loop, so a typical window costs little more than a copy.
#include "windows/codec.h"

#include <algorithm>
#include <array>

#include "windows/window_image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qx {

namespace {

constexpr std::array<bool, 256> kRunTable = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = IsRunChar(static_cast<std::uint8_t>(c));
  return t;
}();

inline std::uint32_t Count(std::uint8_t n) {
  return n == 0 ? 256u : n;
}

// Fills `n` cells with one character and attribute.
inline void FillCells(std::uint8_t* out, std::size_t n, std::uint8_t ch, std::uint8_t attr) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i cell = _mm_set1_epi16(static_cast<short>(ch | (attr << 8)));
    for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), cell);
  }
#endif
  for (; i < n; ++i) {
    out[2 * i] = ch;
    out[2 * i + 1] = attr;
  }
}

// Copies the literal characters at the start of src[0..limit) as cells in `attr` and returns
// how many there were. The vector path stores 16 cells at a time and may store cells beyond
// the literals, but never beyond `limit` cells; the decoder overwrites them later.
inline std::size_t CopyLiterals(const std::uint8_t* src, std::size_t limit, std::uint8_t attr,
                                std::uint8_t* out) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
  const __m128i nul = _mm_setzero_si128();
  const __m128i blank = _mm_set1_epi8(0x20);
  const __m128i single = _mm_set1_epi8(static_cast<char>(0xC4));
  const __m128i dbl = _mm_set1_epi8(static_cast<char>(0xCD));
  while (limit - k >= 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
    const __m128i runs =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, nul), _mm_cmpeq_epi8(c, blank)),
                     _mm_or_si128(_mm_cmpeq_epi8(c, single), _mm_cmpeq_epi8(c, dbl)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(runs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(c, attrs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 16), _mm_unpackhi_epi8(c, attrs));
    if (mask != 0) return k + static_cast<std::size_t>(__builtin_ctz(mask));
    k += 16;
  }
#endif
  while (k < limit && !kRunTable[src[k]]) {
    out[2 * k] = src[k];
    out[2 * k + 1] = attr;
    ++k;
  }
  return k;
}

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
  std::size_t left = cells.size() / 2;
  if (left == 0) return true;
  if (packed.size() < 2) return false;
  const std::uint8_t* p = packed.data();
  const std::size_t attr_offset = LoadWord(p);
  const std::size_t attr_end = packed.size();
  if (attr_offset < 2 || attr_offset > attr_end) return false;

  std::uint8_t* out = cells.data();
  std::size_t ci = 2;
  std::size_t ai = attr_offset;
  std::uint32_t char_left = 0;
  std::uint32_t attr_left = 0;
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;

  while (left > 0) {
    if (attr_left == 0) {
      if (ai + 1 >= attr_end) return false;
      attr = p[ai];
      attr_left = Count(p[ai + 1]);
      ai += 2;
    }
    if (char_left == 0) {
      // Literal characters under the current attribute run: one byte, one cell.
      const std::size_t limit = std::min<std::size_t>({attr_left, left, attr_offset - ci});
      const std::size_t k = CopyLiterals(p + ci, limit, attr, out);
      out += 2 * k;
      ci += k;
      left -= k;
      attr_left -= static_cast<std::uint32_t>(k);
      if (left == 0) break;
      if (attr_left == 0) continue;
      // A run character, or the end of the character section.
      if (ci + 1 >= attr_offset) return false;
      ch = p[ci];
      char_left = Count(p[ci + 1]);
      ci += 2;
    }
    const std::size_t run = std::min<std::size_t>({char_left, attr_left, left});
    FillCells(out, run, ch, attr);
    out += 2 * run;
    left -= run;
    char_left -= static_cast<std::uint32_t>(run);
    attr_left -= static_cast<std::uint32_t>(run);
  }
  return true;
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
