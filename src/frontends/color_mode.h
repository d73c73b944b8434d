// The ways a terminal can be given the PC's colours: the terminal front end's choice, and the
// colour mode of a recording of its picture.
#pragma once

#include <quorvantix/export.h>

namespace QUORVANTIX_API qx {

enum class ColorMode {
  kTrueColor,   // SGR 38;2;r;g;b: the exact PC palette
  kIndexed256,  // the nearest of the 240 fixed colours of the 256-colour palette
  kAnsi16,      // the sixteen ANSI colours, loaded with the PC palette while the program runs
  kTerminal,    // the sixteen ANSI colours as the terminal has them
  kNone,        // no colours (a VT100): bold, underline and reverse video show the attributes
};

}  // namespace qx
