// How the teletype output (INT 10h AH=0Eh) moves the cursor, the same in text and graphics
// modes; each mode puts the characters and scrolls in its own way.
#pragma once

#include <cstdint>

namespace qx {
class Machine;
}

namespace qx::video {

// Moves the cursor (col, row) for `ch`: the bell leaves it (it is not sounded), backspace steps
// left but not past column 0, line feed goes down, carriage return to column 0. Any other
// character is put at the cursor by put(col, row) and the cursor steps on, to the next row
// after the last of `cols` columns. The row may end one below the screen: the caller scrolls.
template <class Put>
void TeletypeStep(std::uint8_t ch, unsigned cols, unsigned& col, unsigned& row, Put&& put) {
  switch (ch) {
    case 7:
      break;
    case 8:
      if (col > 0) --col;
      break;
    case 10:
      ++row;
      break;
    case 13:
      col = 0;
      break;
    default:
      put(col, row);
      if (++col >= cols) {
        col = 0;
        ++row;
      }
      break;
  }
}

// Puts the cursor of `page` at (col, row) as INT 10h AH=02h does.
void PlaceCursor(Machine& m, unsigned page, unsigned col, unsigned row);

}  // namespace qx::video
