// The colour-map editor's globals in one record, which every machine boot gives back the values
// written here. The code uses ColorMapHelpWindow by its own name, declared after the record.
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

struct ColorMapState {
  /// When set, F1 shows this window where it stands instead of the built-in help window.
  WindowImage* ColorMapHelpWindow = nullptr;
};

extern ColorMapState g_colormap;

inline WindowImage*& ColorMapHelpWindow = g_colormap.ColorMapHelpWindow;

}  // namespace qx
