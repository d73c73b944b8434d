// Reading and writing the window image header and the stored entry prefix byte by byte.
#include <quorvantix/windows/window_image.h>

#include <algorithm>

namespace qx {

// Converts the image header between bytes and plain values, and reads and writes the mark and name
// in front of a stored entry. The span overloads work field by field; the pointer overloads wrap
// the first 14 bytes of the image in a span and call them. Words go through LoadWord and
// StoreWord, so the host's byte order and alignment do not matter. The functions that take an
// image pointer do not test it for null.
ImageHeader ReadImageHeader(std::span<const std::uint8_t, kImageHeaderSize> b) {
  namespace f = image_field;
  ImageHeader h;
  h.cap_left = b[f::kCapLeft];
  h.cap_top = b[f::kCapTop];
  h.cap_cols = b[f::kCapCols];
  h.cap_rows = b[f::kCapRows];
  // The low byte comes first: bytes 34h 12h load as 1234h.
  h.packed_length = LoadWord(&b[f::kPackedLength]);
  h.cell_bytes = LoadWord(&b[f::kCellBytes]);
  h.class_letter = static_cast<char>(b[f::kClassLetter]);
  h.kind_letter = static_cast<char>(b[f::kKindLetter]);
  h.x1 = b[f::kX1];
  h.y1 = b[f::kY1];
  h.x2 = b[f::kX2];
  h.y2 = b[f::kY2];
  return h;
}

void WriteImageHeader(const ImageHeader& h, std::span<std::uint8_t, kImageHeaderSize> b) {
  namespace f = image_field;
  b[f::kCapLeft] = h.cap_left;
  b[f::kCapTop] = h.cap_top;
  b[f::kCapCols] = h.cap_cols;
  b[f::kCapRows] = h.cap_rows;
  StoreWord(&b[f::kPackedLength], h.packed_length);
  StoreWord(&b[f::kCellBytes], h.cell_bytes);
  b[f::kClassLetter] = static_cast<std::uint8_t>(h.class_letter);
  b[f::kKindLetter] = static_cast<std::uint8_t>(h.kind_letter);
  b[f::kX1] = h.x1;
  b[f::kY1] = h.y1;
  b[f::kX2] = h.x2;
  b[f::kY2] = h.y2;
}

ImageHeader ReadImageHeader(const WindowImage* w) {
  // The fixed span size is a promise, not a check: w must point to at least 14 readable bytes.
  return ReadImageHeader(
      std::span<const std::uint8_t, kImageHeaderSize>(ImageBytes(w), kImageHeaderSize));
}

void WriteImageHeader(WindowImage* w, const ImageHeader& header) {
  WriteImageHeader(header,
                   std::span<std::uint8_t, kImageHeaderSize>(ImageBytes(w), kImageHeaderSize));
}

std::uint16_t PackedLength(const WindowImage* w) {
  return LoadWord(ImageBytes(w) + image_field::kPackedLength);
}

std::uint16_t CellBytes(const WindowImage* w) {
  return LoadWord(ImageBytes(w) + image_field::kCellBytes);
}

void SetPackedLength(WindowImage* w, std::uint16_t v) {
  StoreWord(ImageBytes(w) + image_field::kPackedLength, v);
}

void SetCellBytes(WindowImage* w, std::uint16_t v) {
  StoreWord(ImageBytes(w) + image_field::kCellBytes, v);
}

// Changes only the four corner bytes. A rectangle of another size also needs new cells and
// SetCellBytes: 10 columns by 4 rows take 80 bytes.
void SetRect(WindowImage* w, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
  std::uint8_t* b = ImageBytes(w);
  b[image_field::kX1] = x1;
  b[image_field::kY1] = y1;
  b[image_field::kX2] = x2;
  b[image_field::kY2] = y2;
}

std::uint16_t ImageDataSize(const WindowImage* w) {
  // Only the letter 'C' selects the packed length; every other kind letter counts as plain.
  return IsPacked(w) ? PackedLength(w) : CellBytes(w);
}

bool HasEntryMark(std::span<const std::uint8_t> entry) {
  // The size is tested first, so a span of 0 or 1 bytes is never indexed.
  return entry.size() >= 2 && entry[0] == kEntryMark0 && entry[1] == kEntryMark1;
}

std::string_view EntryName(std::span<const std::uint8_t> entry) {
  if (entry.size() < kEntryPrefixSize) return {};
  // The view points into the entry and lives no longer than its bytes; the mark is not checked
  // here.
  return {reinterpret_cast<const char*>(entry.data() + 2), kEntryNameLength};
}

bool WriteEntryPrefix(std::span<std::uint8_t, kEntryPrefixSize> out, std::string_view name) {
  if (name.size() > kEntryNameLength) return false;
  out[0] = kEntryMark0;
  out[1] = kEntryMark1;
  // Blanks go in first and the name over them, so HELLO.WIN leaves three blanks at the end.
  std::fill(out.begin() + 2, out.end(), static_cast<std::uint8_t>(' '));
  std::copy(name.begin(), name.end(), out.begin() + 2);
  return true;
}

}  // namespace qx
