#include <quorvantix/frontends/screen_dump.h>

#include <cstdio>
#include <vector>

#include <quorvantix/frontends/png_writer.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/machine.h>

namespace qx {

namespace {

// The cells of the graphics mode's character grid as read back from the picture (blank cells
// when the picture is not one the BIOS draws characters in).
std::vector<std::uint8_t> CellsOfPicture(const Machine& m, const DisplayView& v) {
  std::vector<std::uint8_t> cells(std::size_t{v.cols} * v.rows * 2, 0);
  const GraphicsMode* g = CurrentGraphicsMode(m);
  for (unsigned row = 0; row < v.rows; ++row) {
    for (unsigned col = 0; col < v.cols; ++col) {
      const std::size_t i = (std::size_t{row} * v.cols + col) * 2;
      cells[i] = ' ';
      if (g == nullptr) continue;
      const BoxReading box = ReadCharacterBox(m, *g, col, row);
      cells[i] = box.ch;
      cells[i + 1] = static_cast<std::uint8_t>((box.bg << 4) | box.fg);
    }
  }
  return cells;
}

}  // namespace

std::string ScreenDump(const Machine& m) {
  const DisplayView v = ViewDisplay(m);
  std::vector<std::uint8_t> read_back;
  std::span<const std::uint8_t> cells = v.cells;
  if (v.graphics) {
    read_back = CellsOfPicture(m, v);
    cells = read_back;
  }
  std::string out;
  char head[128];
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
      const std::uint8_t a = cells[(row * v.cols + col) * 2 + 1];
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

std::string PictureDump(const Machine& m) {
  const DisplayView v = ViewDisplay(m);
  if (!v.graphics) return {};
  return EncodePng(v.width, v.height, v.pixels, std::span(v.palette).first(v.colors));
}

}  // namespace qx
