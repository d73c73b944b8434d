// Deflate (RFC 1951) made for pictures, fast rather than small: fixed Huffman codes, and every
// repeat of three bytes or more of the byte before (a run of one colour) or of the line above
// written as a copy. A picture is compressed in pieces that end on a byte boundary and refer
// to nothing before them, so that pieces compressed apart (a text row seen before) can be put
// one after another into one zlib stream (RFC 1950).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qx {

// Appends the deflate blocks of `data` to `out`, lines `stride` bytes long: none of them the
// final block, the last followed by an empty stored block so that the piece ends on a byte.
void DeflatePiece(std::span<const std::uint8_t> data, std::size_t stride, std::string& out);

// A zlib stream built of pieces from DeflatePiece.
class ZlibStream {
 public:
  ZlibStream();
  // A piece and the Adler-32 and size of the bytes it holds.
  void Add(std::string_view piece, std::uint32_t adler, std::size_t size);
  // Compresses `data` as the next piece.
  void Add(std::span<const std::uint8_t> data, std::size_t stride);
  // The stream, ended with the final block and the Adler-32 of everything added.
  std::string Finish() &&;

 private:
  std::string out_;
  std::uint32_t adler_;
};

// The Adler-32 of `data`.
std::uint32_t Adler32(std::span<const std::uint8_t> data);

}  // namespace qx
