// The demonstration program's main block, run on the booted machine.
#pragma once

namespace qx {

void DemoProgram();

}  // namespace qx
