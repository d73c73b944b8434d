#include <quorvantix/frontends/png_writer.h>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include <quorvantix/frontends/picture_deflate.h>

namespace qx {

namespace {

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, std::string_view data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t body = out.size();
  out.append(type, 4);
  out += data;
  Put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + body),
                                              static_cast<uInt>(out.size() - body))));
}

// Packs pixels of four bits eight at a time, two to a byte, the first in the top half: as
// many as come in whole eights; the number packed.
std::size_t PackNibbles(std::span<const std::uint8_t> indices, std::uint8_t* out) {
  if constexpr (std::endian::native != std::endian::little) return 0;
  constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0F, kPairs = 0x00FF00FF00FF00FF;
  std::size_t x = 0;
  for (; x + 8 <= indices.size(); x += 8, out += 4) {
    std::uint64_t v;
    std::memcpy(&v, indices.data() + x, 8);
    v &= kLow;
    // Each 16-bit lane: its first pixel above its second, in the lane's low byte; then the
    // four low bytes side by side.
    v = ((v & kPairs) << 4 | (v >> 8)) & kPairs;
    v = (v | v >> 8) & 0x0000FFFF0000FFFF;
    v = (v | v >> 16) & 0xFFFFFFFF;
    const auto packed = static_cast<std::uint32_t>(v);
    std::memcpy(out, &packed, 4);
  }
  return x;
}

}  // namespace

unsigned PngBitDepth(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

std::size_t PngRowBytes(unsigned width, unsigned bit_depth) {
  return 1 + (std::size_t{width} * bit_depth + 7) / 8;
}

void AppendPngRow(std::span<const std::uint8_t> indices, unsigned bit_depth,
                  std::vector<std::uint8_t>& raw) {
  const std::size_t at = raw.size();
  raw.resize(at + PngRowBytes(static_cast<unsigned>(indices.size()), bit_depth));
  std::uint8_t* out = raw.data() + at;
  *out++ = 0;
  const unsigned mask = (1u << bit_depth) - 1;
  if (bit_depth == 8) {
    std::copy(indices.begin(), indices.end(), out);
  } else if (bit_depth == 4) {  // the text pictures' depth, so the quick way
    std::size_t x = PackNibbles(indices, out);
    out += x / 2;
    for (; x + 1 < indices.size(); x += 2) {
      *out++ = static_cast<std::uint8_t>((indices[x] & mask) << 4 | (indices[x + 1] & mask));
    }
    if (x < indices.size()) *out = static_cast<std::uint8_t>((indices[x] & mask) << 4);
  } else {
    for (std::size_t x = 0; x < indices.size(); ++x) {
      const std::size_t bit = x * bit_depth;
      out[bit / 8] |= static_cast<std::uint8_t>((indices[x] & mask) << (8 - bit_depth - bit % 8));
    }
  }
}

std::string PngFile(unsigned width, unsigned height, unsigned bit_depth,
                    std::span<const std::uint32_t> palette, std::string_view zlib_stream) {
  std::string out = "\x89PNG\r\n\x1A\n";
  std::string ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  ihdr += static_cast<char>(bit_depth);
  ihdr += std::string("\x03\x00\x00\x00", 4);  // palette, deflate, no filter, no interlace
  Chunk(out, "IHDR", ihdr);
  std::string plte;
  for (std::uint32_t rgb : palette) {
    plte += static_cast<char>(rgb >> 16);
    plte += static_cast<char>((rgb >> 8) & 0xFF);
    plte += static_cast<char>(rgb & 0xFF);
  }
  Chunk(out, "PLTE", plte);
  Chunk(out, "IDAT", zlib_stream);
  Chunk(out, "IEND", "");
  return out;
}

std::string EncodePng(unsigned width, unsigned height, std::span<const std::uint8_t> pixels,
                      std::span<const std::uint32_t> palette) {
  if (pixels.size() < std::size_t{width} * height || palette.empty() || palette.size() > 256) {
    throw std::invalid_argument("EncodePng: picture and palette do not fit");
  }
  const unsigned depth = PngBitDepth(palette.size());
  const std::size_t row_bytes = PngRowBytes(width, depth);
  std::vector<std::uint8_t> raw;
  raw.reserve(row_bytes * height);
  for (unsigned y = 0; y < height; ++y) {
    AppendPngRow(pixels.subspan(std::size_t{y} * width, width), depth, raw);
  }
  ZlibStream stream;
  stream.Add(raw, row_bytes);
  return PngFile(width, height, depth, palette, std::move(stream).Finish());
}

}  // namespace qx
