/*
 * Builds the dump in one string from a single view of the display, walking the cells twice:
 * characters first, then attributes.
 */
#include "platform/frontends/screen_dump.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/display_view.h"

namespace qx {

std::string ScreenDump(const Machine& m) {
  const DisplayView v = ViewDisplay(m);
  std::string out;
  char head[128];
  // The view counts the cursor from 0, the header from 1: the top left corner prints as 1 1.
  std::snprintf(head, sizeof head, "mode %u  cols %u  rows %u  cursor %u %u %u %u\n", v.mode,
                v.cols, v.rows, v.cursor_col + 1, v.cursor_row + 1, v.cursor_start, v.cursor_end);
  out += head;
  for (unsigned row = 0; row < v.rows; ++row) {
    for (unsigned col = 0; col < v.cols; ++col) {
      // A cell is two bytes, character then attribute: with 80 columns, row 1, column 2 lies at
      // (80 + 2) * 2 = 164 and its attribute at 165.
      AppendUtf8(out, Cp437ToUnicode(v.cells[(row * v.cols + col) * 2]));
    }
    out += '\n';
  }
  out += '\n';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned row = 0; row < v.rows; ++row) {
    for (unsigned col = 0; col < v.cols; ++col) {
      const std::uint8_t a = v.cells[(row * v.cols + col) * 2 + 1];
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace qx
