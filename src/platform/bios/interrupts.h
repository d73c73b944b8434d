// The BIOS and DOS services of the machine, one handler per interrupt.
#pragma once

#include <array>
#include <cstdint>

#include <quorvantix/platform/registers.h>

namespace qx {

class Machine;
struct GraphicsMode;

void Int10(Machine& m, Registers& r);  // video
void Int11(Machine& m, Registers& r);  // equipment list
void Int12(Machine& m, Registers& r);  // conventional memory size
void Int15(Machine& m, Registers& r);  // system services (AT extended memory)
void Int16(Machine& m, Registers& r);  // keyboard
void Int1A(Machine& m, Registers& r);  // time of day
void Int21(Machine& m, Registers& r);  // DOS
void Int33(Machine& m, Registers& r);  // the mouse driver

// The vectors that have a handler; every other one leads to the ROM's IRET.
using InterruptHandler = void (*)(Machine&, Registers&);
struct InterruptRow {
  std::uint8_t vector;
  InterruptHandler handler;
};
inline constexpr std::array<InterruptRow, 8> kInterruptTable{{
    {0x10, Int10},
    {0x11, Int11},
    {0x12, Int12},
    {0x15, Int15},
    {0x16, Int16},
    {0x1A, Int1A},
    {0x21, Int21},
    {0x33, Int33},
}};

// The INT 10h topics behind Int10's switch on AH.
namespace video {
void SetMode(Machine& m, Registers& r);                     // AH=00h
void SetCursorShape(Machine& m, Registers& r);              // AH=01h
void SetCursorPos(Machine& m, Registers& r);                // AH=02h
void GetCursor(Machine& m, Registers& r);                   // AH=03h
void SelectPage(Machine& m, Registers& r);                  // AH=05h
void Scroll(Machine& m, Registers& r, bool up);             // AH=06h/07h
void ReadCell(Machine& m, Registers& r);                    // AH=08h
void WriteCells(Machine& m, Registers& r, bool with_attr);  // AH=09h/0Ah
void Teletype(Machine& m, Registers& r);                    // AH=0Eh
void GetMode(Machine& m, Registers& r);                     // AH=0Fh
void Palette(Machine& m, Registers& r);                     // AH=10h
void Font(Machine& m, Registers& r);                        // AH=11h
void EgaInfo(Machine& m, Registers& r);                     // AH=12h BL=10h
void SelectScanLines(Machine& m, Registers& r);             // AH=12h BL=30h
void DisplayCombination(Machine& m, Registers& r);          // AH=1Ah
void StateBuffer(Machine& m, Registers& r);                 // AH=1Ch
void SetCgaPalette(Machine& m, Registers& r);               // AH=0Bh
void WritePixel(Machine& m, Registers& r);                  // AH=0Ch
void ReadPixel(Machine& m, Registers& r);                   // AH=0Dh
// The graphics-mode forms of the character and scroll functions (video_graphics.cpp).
void SetGraphicsMode(Machine& m, const GraphicsMode& g, bool keep_memory);
void GraphicsWriteCells(Machine& m, Registers& r, const GraphicsMode& g);
void GraphicsTeletype(Machine& m, Registers& r, const GraphicsMode& g);
void GraphicsScroll(Machine& m, Registers& r, const GraphicsMode& g, bool up);
void GraphicsReadCell(Machine& m, Registers& r, const GraphicsMode& g);
// What a DOS mode command does for 25, 43 or 50 rows on an EGA or VGA: on a VGA it chooses the
// scan lines (350 for 43 rows, else 400) and sets the current mode again; then, for 43 or 50,
// it loads the 8 x 8 font.
void SetTextRows(Machine& m, unsigned rows);
}  // namespace video

}  // namespace qx
