#include <quorvantix/frontends/png_writer.h>

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace qx {

namespace {

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts `data` alone, but the CRC covers the type and the data, which is why the two
// are joined first. An empty chunk such as IEND still gets a length of 0 and a CRC.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(unsigned width, unsigned height, std::span<const std::uint8_t> pixels,
                      std::span<const std::uint32_t> palette) {
  // The size is widened before multiplying so that a large picture cannot wrap round and pass.
  // Pixels beyond width * height are ignored.
  if (pixels.size() < std::size_t{width} * height || palette.empty() || palette.size() > 256) {
    throw std::invalid_argument("EncodePng: picture and palette do not fit");
  }
  std::string out = "\x89PNG\r\n\x1A\n";
  std::string ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  ihdr +=
      std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter, no interlace
  Chunk(out, "IHDR", ihdr);
  std::string plte;
  for (std::uint32_t rgb : palette) {
    plte += static_cast<char>(rgb >> 16);
    plte += static_cast<char>((rgb >> 8) & 0xFF);
    plte += static_cast<char>(rgb & 0xFF);
  }
  Chunk(out, "PLTE", plte);
  // Each row: filter type 0, then the row's indices.
  std::vector<Bytef> raw;
  raw.reserve((std::size_t{width} + 1) * height);
  for (unsigned y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = pixels.subspan(std::size_t{y} * width, width);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // compressBound gives the worst case, so the buffer is large enough; compress2 then lowers
  // packed_size to the bytes really written.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) !=
      Z_OK) {
    throw std::runtime_error("EncodePng: zlib failed");
  }
  Chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
  Chunk(out, "IEND", "");
  return out;
}

}  // namespace qx
