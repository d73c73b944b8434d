#include <quorvantix/frontends/picture_deflate.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace qx {

namespace {

// The longest copy deflate has, and the farthest back it reaches.
constexpr std::size_t kMaxCopy = 258, kMaxDistance = 32768;

// Bits written from the lowest up, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  // `count` (at most 32) bits of `bits`.
  void Put(std::uint32_t bits, unsigned count) {
    pending_ |= std::uint64_t{bits} << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      const std::array<char, 4> bytes{static_cast<char>(pending_), static_cast<char>(pending_ >> 8),
                                      static_cast<char>(pending_ >> 16),
                                      static_cast<char>(pending_ >> 24)};
      out_.append(bytes.data(), bytes.size());
      pending_ >>= 32;
      filled_ -= 32;
    }
  }
  // Pads with zero bits to the next byte and writes what is pending.
  void Flush() {
    for (; filled_ > 0; filled_ = filled_ > 8 ? filled_ - 8 : 0) {
      out_ += static_cast<char>(pending_ & 0xFF);
      pending_ >>= 8;
    }
    pending_ = 0;
  }

 private:
  std::string& out_;
  std::uint64_t pending_ = 0;
  unsigned filled_ = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t v, unsigned bits) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < bits; ++i, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

// A code as it goes into the bit stream: the Huffman code reversed (deflate sends codes from
// their top bit), then any extra bits.
struct Code {
  std::uint32_t bits = 0;
  std::uint8_t count = 0;
};

// The fixed Huffman codes of the literals 0-255 and of end of block (256), and for every copy
// length 3-258 its length code with its extra bits.
struct FixedCodes {
  std::array<Code, 257> literal{};
  std::array<Code, kMaxCopy + 1> length{};
};

constexpr Code FixedLiteralCode(unsigned symbol) {
  if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
  return {Reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<unsigned, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<unsigned, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

constexpr FixedCodes MakeFixedCodes() {
  FixedCodes t;
  for (unsigned s = 0; s <= 256; ++s) t.literal[s] = FixedLiteralCode(s);
  for (unsigned length = 3; length <= kMaxCopy; ++length) {
    unsigned k = length == kMaxCopy ? 28 : 27;
    while (kLengthBase[k] > length) --k;
    const Code code = FixedLiteralCode(257 + k);
    t.length[length] = {code.bits | ((length - kLengthBase[k]) << code.count),
                        static_cast<std::uint8_t>(code.count + kLengthExtra[k])};
  }
  return t;
}

constexpr FixedCodes kFixed = MakeFixedCodes();

// A distance's five-bit code (fixed blocks) with its extra bits.
Code DistanceCode(std::size_t distance) {
  unsigned k = kDistanceBase.size() - 1;
  while (kDistanceBase[k] > distance) --k;
  const unsigned extra = k < 4 ? 0 : k / 2 - 1;
  return {Reversed(k, 5) | static_cast<std::uint32_t>((distance - kDistanceBase[k]) << 5),
          static_cast<std::uint8_t>(5 + extra)};
}

// How many bytes from `at` repeat those `distance` before them, at most kMaxCopy.
std::size_t RepeatAt(std::span<const std::uint8_t> data, std::size_t at, std::size_t distance) {
  const std::size_t end = std::min(data.size(), at + kMaxCopy);
  std::size_t i = at;
  // Eight bytes at a time over the long runs of a picture, then byte by byte.
  for (std::uint64_t a, b; i + 8 <= end; i += 8) {
    std::memcpy(&a, data.data() + i, 8);
    std::memcpy(&b, data.data() + i - distance, 8);
    if (a != b) break;
  }
  while (i < end && data[i] == data[i - distance]) ++i;
  return i - at;
}

}  // namespace

void DeflatePiece(std::span<const std::uint8_t> data, std::size_t stride, std::string& out) {
  // A literal takes at most 9 bits: the piece is never much longer than its bytes.
  out.reserve(out.size() + data.size() + data.size() / 8 + 16);
  BitWriter bits(out);
  bits.Put(0b010, 3);  // not the final block; fixed Huffman codes
  const bool above = stride > 1 && stride <= kMaxDistance;
  const Code one_back = DistanceCode(1);
  const Code line_back = DistanceCode(above ? stride : 1);
  for (std::size_t at = 0; at < data.size();) {
    // Most bytes of a text line repeat neither: the quick way for them.
    const std::uint8_t byte = data[at];
    if (at >= 1 && byte != data[at - 1] && (!above || at < stride || byte != data[at - stride])) {
      const Code& c = kFixed.literal[byte];
      bits.Put(c.bits, c.count);
      ++at;
      continue;
    }
    const std::size_t run = at >= 1 ? RepeatAt(data, at, 1) : 0;
    const std::size_t same =
        above && at >= stride && run < kMaxCopy ? RepeatAt(data, at, stride) : 0;
    const std::size_t copy = std::max(run, same);
    if (copy < 3) {
      const Code& c = kFixed.literal[data[at]];
      bits.Put(c.bits, c.count);
      ++at;
      continue;
    }
    const Code& length = kFixed.length[copy];
    const Code& distance = same > run ? line_back : one_back;
    bits.Put(length.bits, length.count);
    bits.Put(distance.bits, distance.count);
    at += copy;
  }
  const Code& end = kFixed.literal[256];
  bits.Put(end.bits, end.count);
  bits.Put(0b000, 3);  // an empty stored block: not final, then its length on a byte boundary
  bits.Flush();
  out.append("\x00\x00\xFF\xFF", 4);
}

std::uint32_t Adler32(std::span<const std::uint8_t> data) {
  uLong adler = adler32(0, nullptr, 0);
  // zlib counts in uInt; a picture is far below its limit, but large data goes in steps.
  constexpr std::size_t kStep = std::numeric_limits<uInt>::max() / 2;
  for (std::size_t at = 0; at < data.size(); at += kStep) {
    const std::size_t n = std::min(kStep, data.size() - at);
    adler = adler32(adler, data.data() + at, static_cast<uInt>(n));
  }
  return static_cast<std::uint32_t>(adler);
}

ZlibStream::ZlibStream() : out_("\x78\x01", 2), adler_(Adler32({})) {}

void ZlibStream::Add(std::string_view piece, std::uint32_t adler, std::size_t size) {
  out_ += piece;
  adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, adler, static_cast<z_off_t>(size)));
}

void ZlibStream::Add(std::span<const std::uint8_t> data, std::size_t stride) {
  DeflatePiece(data, stride, out_);
  adler_ = static_cast<std::uint32_t>(
      adler32_combine(adler_, Adler32(data), static_cast<z_off_t>(data.size())));
}

std::string ZlibStream::Finish() && {
  out_.append("\x03\x00", 2);  // the final block: fixed codes, at once the end of block
  for (int shift = 24; shift >= 0; shift -= 8) out_ += static_cast<char>((adler_ >> shift) & 0xFF);
  return std::move(out_);
}

}  // namespace qx
