// The painter's screen and keys: the window at its rectangle over a backdrop, a status line
// with the current colour, a menu bar with every command, help, and the file kept in sync.
#pragma once

#include <filesystem>

#include "canvas.h"

namespace paint {

/// Runs the painter on `canvas` until the user quits; Save writes to `file`.
void RunPainter(Canvas& canvas, const std::filesystem::path& file);

}  // namespace paint
