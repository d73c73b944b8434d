// A zlib stream of stored deflate blocks: the two-byte header, blocks of at most 65535 bytes
// each with its length and the length's complement, and the Adler-32 of the data.
#include <zlib.h>

#include <array>
#include <cstring>

namespace {

constexpr uLong kBlock = 65535;

constexpr std::array<unsigned, 256> CrcTable() {
  std::array<unsigned, 256> t{};
  for (unsigned n = 0; n < 256; ++n) {
    unsigned c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}
constexpr auto kCrcTable = CrcTable();

}  // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
  unsigned c = static_cast<unsigned>(crc) ^ 0xFFFFFFFFu;
  for (uInt i = 0; i < len; ++i) c = kCrcTable[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uLong compressBound(uLong source_len) {
  const uLong blocks = source_len / kBlock + 1;
  return 2 + source_len + blocks * 5 + 4;
}

int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int) {
  if (*dest_len < compressBound(source_len)) return Z_BUF_ERROR;
  Bytef* out = dest;
  *out++ = 0x78;  // deflate, 32 KB window
  *out++ = 0x01;  // no dictionary, fastest; the header's check makes 0x7801 a multiple of 31
  uLong done = 0;
  do {
    const uLong n = source_len - done < kBlock ? source_len - done : kBlock;
    *out++ = done + n == source_len ? 1 : 0;  // the last block's flag; type 0, stored
    *out++ = static_cast<Bytef>(n);
    *out++ = static_cast<Bytef>(n >> 8);
    *out++ = static_cast<Bytef>(~n);
    *out++ = static_cast<Bytef>(~n >> 8);
    std::memcpy(out, source + done, n);
    out += n;
    done += n;
  } while (done < source_len);
  unsigned a = 1, b = 0;
  for (uLong i = 0; i < source_len; ++i) {
    a = (a + source[i]) % 65521;
    b = (b + a) % 65521;
  }
  const unsigned adler = b << 16 | a;
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<Bytef>(adler >> shift);
  *dest_len = static_cast<uLongf>(out - dest);
  return Z_OK;
}
