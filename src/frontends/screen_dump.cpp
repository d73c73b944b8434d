/*
 * Turns a display view into a text dump, or a graphics picture into a PNG. The text dump walks the
 * same character and attribute pairs twice, even bytes first for the characters, then odd bytes
 * for the attributes.
 */
#include <quorvantix/frontends/screen_dump.h>

#include <cstdio>
#include <vector>

#include <quorvantix/frontends/png_writer.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

std::string ScreenDump(const DisplayView& v, std::span<const std::uint8_t> text) {
  // Text shorter than the grid reads as blank cells past its end.
  std::vector<std::uint8_t> padded;
  std::span<const std::uint8_t> cells = text;
  if (const std::size_t size = std::size_t{v.cols} * v.rows * 2; text.size() < size) {
    padded.assign(text.begin(), text.end());
    padded.resize(size, 0);
    // Adding the remainder keeps the blanks on character bytes: with 5 bytes given they start at
    // 6, and byte 5 stays as attribute 0.
    for (std::size_t i = text.size() + text.size() % 2; i < size; i += 2) padded[i] = ' ';
    cells = padded;
  }
  std::string out;
  char head[128];
  // The cursor's column and row are printed counting from 1, its start and end lines as they are.
  std::snprintf(head, sizeof head, "mode %u  cols %u  rows %u  cursor %u %u %u %u\n", v.mode,
                v.cols, v.rows, v.cursor_col + 1, v.cursor_row + 1, v.cursor_start, v.cursor_end);
  out += head;
  for (unsigned row = 0; row < v.rows; ++row) {
    for (unsigned col = 0; col < v.cols; ++col) {
      AppendUtf8(out, Cp437ToUnicode(cells[(std::size_t{row} * v.cols + col) * 2]));
    }
    out += '\n';
  }
  out += '\n';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned row = 0; row < v.rows; ++row) {
    for (unsigned col = 0; col < v.cols; ++col) {
      const std::uint8_t a = cells[(std::size_t{row} * v.cols + col) * 2 + 1];
      // High half first: attribute 0x1E prints as 1E.
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

std::string ScreenDump(const RunView& run) {
  const DisplayView v = run.Display();
  return ScreenDump(v, run.ScreenText(v));
}

std::string PictureDump(const DisplayView& v) {
  if (!v.graphics) return {};
  return EncodePng(v.width, v.height, v.pixels, std::span(v.palette).first(v.colors));
}

}  // namespace qx
