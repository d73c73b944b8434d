// The colour-and-move scene: the user recolours the introduction window with the colour-map
// editor, then drags it about with the window mover. The only scene that reports a toolkit
// failure, through ReportWindowError, which ends the program.
#pragma once

namespace qx {

void ColourAndMoveScene();

}  // namespace qx
