// ExpandCells and PackCells. The decoder works run by run: a stretch of cells with one
// character and one attribute is filled at once, and literal characters under one attribute
// run are copied in a tight loop, so a typical window costs little more than a copy.
#include "windows/codec.h"

#include <algorithm>
#include <array>

#include "windows/window_image.h"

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
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = ch;
    out[2 * i + 1] = attr;
  }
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
      const std::size_t room = std::min<std::size_t>(attr_left, left);
      std::size_t k = 0;
      while (k < room && ci < attr_offset && !kRunTable[p[ci]]) {
        out[0] = p[ci];
        out[1] = attr;
        out += 2;
        ++ci;
        ++k;
      }
      left -= k;
      attr_left -= static_cast<std::uint32_t>(k);
      if (left == 0) break;
      if (attr_left == 0) continue;
      if (ci >= attr_offset) return false;
      // A run character (the literal loop stops only at one, at a section end or an attribute
      // run end, and the last two were handled above).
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
