// ExpandCells and PackCells. Processors with AVX2 expand with the fast reader of
// windows/codec_avx2.cpp; other machines, and images larger than its rows, read one cell at a
// time.
#include <quorvantix/windows/codec.h>

#include <algorithm>

#include <quorvantix/windows/codec_avx2.h>
#include <quorvantix/windows/window_image.h>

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
  if (n <= kAvx2MaxCells && Avx2Expands()) {
    return ExpandCellsAvx2(packed, attr_offset, n, cells.data());
  }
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
