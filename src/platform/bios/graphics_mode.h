// The BIOS graphics modes of the emulated adapters and the character boxes the video BIOS draws
// in them: what each mode is, which adapters offer it, and reading a box back as a character.
#pragma once

#include <cstdint>

namespace qx {

class Machine;
struct AdapterTraits;

struct GraphicsMode {
  std::uint8_t mode;
  unsigned width, height, colors;
  unsigned cols, rows, char_height;  // the BIOS character grid and box (8 pixels wide)
  std::uint8_t mode_select;          // CGA mode-control register
  std::uint8_t color_select;         // CGA colour-select register (BIOS byte 66h)
  std::uint16_t page_size;
};

// The mode when `adapter` offers it: 04h (320 x 200, 4 colours) and 06h (640 x 200, 2 colours)
// on every colour adapter, 10h (640 x 350, 16 colours) on an EGA with an enhanced display and
// the VGA, 12h (640 x 480, 16 colours) on the VGA.
const GraphicsMode* FindGraphicsMode(const AdapterTraits& adapter, std::uint8_t mode);
// The graphics mode the BIOS data area names (byte 49h), or nil in a text mode.
const GraphicsMode* CurrentGraphicsMode(const Machine& m);

// The bitmap row `y` of character `ch` in the mode's box: in the 8 x 8 modes characters 0-127
// from the ROM and 128-255 from the table vector 1Fh points at.
std::uint8_t GlyphRow(const Machine& m, const GraphicsMode& g, std::uint8_t ch, unsigned y);

// A character box of the picture read back: the character whose shape its pixels show, in the
// colours of its set (fg) and clear (bg) pixels. A box of one colour reads as a space; a box of
// more colours, or of two that form no character, is not `known` (then ch is a space, bg the
// commonest colour and fg the next).
struct BoxReading {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 0, bg = 0;
  bool known = true;
};
BoxReading ReadCharacterBox(const Machine& m, const GraphicsMode& g, unsigned col, unsigned row);

}  // namespace qx
