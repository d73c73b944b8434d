// The demonstration program's main block, run on the booted machine.
#pragma once

namespace qx {

// The start-up in its fixed order, up to fetching the windows; false when the scenes must not
// be played (a window could not be had).
bool DemoStartUp();
// The whole program: start-up, the scenes, the ending.
void DemoProgram();

}  // namespace qx
