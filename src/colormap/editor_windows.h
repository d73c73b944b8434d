// The colour-map editor's built-in windows, stored with the program's other windows: the boxes
// it moves over the window and the colour menu, the colour menu itself and its help window.
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// Their numbers in the colour-map collection of the stored windows.
enum class EditorWindow : int {
  kSelBox2 = 1,   ///< 3 x 3, the selection box round the chosen cell
  kSelBox = 2,    ///< 5 x 3, the colour cursor on one block of the menu
  kFgBox = 3,     ///< 26 x 3, the colour cursor on a whole row (foreground mode)
  kBgBox = 4,     ///< 5 x 18, the colour cursor on a whole column (background mode)
  kMapColor = 5,  ///< 28 x 23, the colour menu
  kMapHelp2 = 6,  ///< 28 x 22, the help window
};

/// The image inside its stored entry; it is moved in place by the editor.
WindowImage* EditorWindowImage(EditorWindow which);

}  // namespace qx
