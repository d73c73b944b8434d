// The colour-map editor's built-in windows, stored with the program's other windows (their
// sources are in src/windows/library/colormap/).
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

enum class ColorMapWindow {
  kSelBox2 = 1,  ///< SELBOX2.WIN, 3 x 3: the selection box around the chosen cell
  kSelBox,       ///< SELBOX.WIN, 5 x 3: the colour cursor on one block of the menu
  kFgBox,        ///< FGBOX.WIN, 26 x 3: the colour cursor on a row (foreground mode)
  kBgBox,        ///< BGBOX.WIN, 5 x 18: the colour cursor on a column (background mode)
  kMapColor,     ///< MAPCOLOR.WIN, 28 x 23: the colour menu, at (52, 2)
  kMapHelp2,     ///< MAPHELP2.WIN, 28 x 22: the help window, at (52, 2)
};

/// The image inside the window's stored entry; the same address for the whole run.
WindowImage* GetColorMapWindow(ColorMapWindow which);

}  // namespace qx
