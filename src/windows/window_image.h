// The window image: a 14-byte header (capture geometry, packed length, cell bytes, class and
// kind letters, rectangle) followed by plain cells or packed data, and the stored entry form
// (mark FAh FBh, a 12-character name, then the image). Header fields are read and written as
// little-endian bytes at fixed offsets; no compiler-laid-out struct ever overlays them.
#pragma once

#include <quorvantix/export.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace QUORVANTIX_API qx {

/// An image is addressed by a pointer to its first header byte. The type is never defined, so
/// nothing can copy, size or lay out an image by accident; all access goes through the
/// functions below.
struct WindowImage;

inline constexpr std::size_t kImageHeaderSize = 14;

// Header offsets.
namespace image_field {
inline constexpr std::size_t kCapLeft = 0;
inline constexpr std::size_t kCapTop = 1;
inline constexpr std::size_t kCapCols = 2;
inline constexpr std::size_t kCapRows = 3;
inline constexpr std::size_t kPackedLength = 4;  ///< 16-bit
inline constexpr std::size_t kCellBytes = 6;     ///< 16-bit
inline constexpr std::size_t kClassLetter = 8;
inline constexpr std::size_t kKindLetter = 9;
inline constexpr std::size_t kX1 = 10;
inline constexpr std::size_t kY1 = 11;
inline constexpr std::size_t kX2 = 12;
inline constexpr std::size_t kY2 = 13;
}  // namespace image_field

inline constexpr char kClassWindow = 'W';
inline constexpr char kClassFullScreen = 'F';
inline constexpr char kKindPacked = 'C';
inline constexpr char kKindPlain = 'S';
inline constexpr char kKindPlainN = 'N';

/// The header as plain values, for tools and tests that build images field by field.
struct ImageHeader {
  std::uint8_t cap_left = 0;
  std::uint8_t cap_top = 0;
  std::uint8_t cap_cols = 0;
  std::uint8_t cap_rows = 0;
  std::uint16_t packed_length = 0;
  std::uint16_t cell_bytes = 0;
  char class_letter = kClassWindow;
  char kind_letter = kKindPlain;
  std::uint8_t x1 = 1;
  std::uint8_t y1 = 1;
  std::uint8_t x2 = 1;
  std::uint8_t y2 = 1;

  friend bool operator==(const ImageHeader&, const ImageHeader&) = default;
};

ImageHeader ReadImageHeader(std::span<const std::uint8_t, kImageHeaderSize> bytes);
void WriteImageHeader(const ImageHeader& header, std::span<std::uint8_t, kImageHeaderSize> bytes);

inline WindowImage* AsImage(std::uint8_t* bytes) {
  return reinterpret_cast<WindowImage*>(bytes);
}
inline const WindowImage* AsImage(const std::uint8_t* bytes) {
  return reinterpret_cast<const WindowImage*>(bytes);
}
inline std::uint8_t* ImageBytes(WindowImage* w) {
  return reinterpret_cast<std::uint8_t*>(w);
}
inline const std::uint8_t* ImageBytes(const WindowImage* w) {
  return reinterpret_cast<const std::uint8_t*>(w);
}
/// The cells or packed data after the header.
inline std::uint8_t* ImageData(WindowImage* w) {
  return ImageBytes(w) + kImageHeaderSize;
}
inline const std::uint8_t* ImageData(const WindowImage* w) {
  return ImageBytes(w) + kImageHeaderSize;
}

ImageHeader ReadImageHeader(const WindowImage* w);
void WriteImageHeader(WindowImage* w, const ImageHeader& header);

/// Field accessors.
inline std::uint8_t CapLeft(const WindowImage* w) {
  return ImageBytes(w)[image_field::kCapLeft];
}
inline std::uint8_t CapTop(const WindowImage* w) {
  return ImageBytes(w)[image_field::kCapTop];
}
inline std::uint8_t CapCols(const WindowImage* w) {
  return ImageBytes(w)[image_field::kCapCols];
}
inline std::uint8_t CapRows(const WindowImage* w) {
  return ImageBytes(w)[image_field::kCapRows];
}
std::uint16_t PackedLength(const WindowImage* w);
std::uint16_t CellBytes(const WindowImage* w);
inline char ClassLetter(const WindowImage* w) {
  return static_cast<char>(ImageBytes(w)[image_field::kClassLetter]);
}
inline char KindLetter(const WindowImage* w) {
  return static_cast<char>(ImageBytes(w)[image_field::kKindLetter]);
}
inline std::uint8_t X1(const WindowImage* w) {
  return ImageBytes(w)[image_field::kX1];
}
inline std::uint8_t Y1(const WindowImage* w) {
  return ImageBytes(w)[image_field::kY1];
}
inline std::uint8_t X2(const WindowImage* w) {
  return ImageBytes(w)[image_field::kX2];
}
inline std::uint8_t Y2(const WindowImage* w) {
  return ImageBytes(w)[image_field::kY2];
}

// Screen cell (col, row), inside the image's rectangle, in a plain image's data.
inline const std::uint8_t* ImageCell(const WindowImage* w, int col, int row) {
  const std::ptrdiff_t width = X2(w) - X1(w) + 1;
  return ImageData(w) + ((row - Y1(w)) * width + (col - X1(w))) * 2;
}

inline void SetCapLeft(WindowImage* w, std::uint8_t v) {
  ImageBytes(w)[image_field::kCapLeft] = v;
}
inline void SetCapTop(WindowImage* w, std::uint8_t v) {
  ImageBytes(w)[image_field::kCapTop] = v;
}
inline void SetCapCols(WindowImage* w, std::uint8_t v) {
  ImageBytes(w)[image_field::kCapCols] = v;
}
inline void SetCapRows(WindowImage* w, std::uint8_t v) {
  ImageBytes(w)[image_field::kCapRows] = v;
}
void SetPackedLength(WindowImage* w, std::uint16_t v);
void SetCellBytes(WindowImage* w, std::uint16_t v);
inline void SetClassLetter(WindowImage* w, char c) {
  ImageBytes(w)[image_field::kClassLetter] = static_cast<std::uint8_t>(c);
}
inline void SetKindLetter(WindowImage* w, char c) {
  ImageBytes(w)[image_field::kKindLetter] = static_cast<std::uint8_t>(c);
}
void SetRect(WindowImage* w, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);

inline bool IsPacked(const WindowImage* w) {
  return KindLetter(w) == kKindPacked;
}
/// The bytes after the header: PackedLength for a packed image, CellBytes for a plain one.
std::uint16_t ImageDataSize(const WindowImage* w);
/// Header and data, the size by which an image is allocated and freed.
inline std::uint32_t ImageSize(const WindowImage* w) {
  return kImageHeaderSize + ImageDataSize(w);
}

/// Little-endian 16-bit words in byte buffers.
inline std::uint16_t LoadWord(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void StoreWord(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

/// The stored form: mark, name, then the image.
inline constexpr std::uint8_t kEntryMark0 = 0xFA;
inline constexpr std::uint8_t kEntryMark1 = 0xFB;
inline constexpr std::size_t kEntryNameLength = 12;
inline constexpr std::size_t kEntryPrefixSize = 2 + kEntryNameLength;

bool HasEntryMark(std::span<const std::uint8_t> entry);
/// The 12 name bytes, blanks included.
std::string_view EntryName(std::span<const std::uint8_t> entry);
/// Writes the mark and the name padded with blanks; false (nothing written) for a name longer
/// than 12 characters.
bool WriteEntryPrefix(std::span<std::uint8_t, kEntryPrefixSize> out, std::string_view name);
inline WindowImage* ImageOfEntry(std::uint8_t* entry) {
  return AsImage(entry + kEntryPrefixSize);
}
inline const WindowImage* ImageOfEntry(const std::uint8_t* entry) {
  return AsImage(entry + kEntryPrefixSize);
}

}  // namespace qx
