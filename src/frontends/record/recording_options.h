// What a run records beside what it shows: an animated GIF of the screen, an asciicast of the
// terminal's picture of it.
#pragma once

#include <filesystem>
#include <optional>

#include <quorvantix/export.h>
#include <quorvantix/frontends/color_mode.h>

namespace QUORVANTIX_API qx {

struct RecordingOptions {
  std::optional<std::filesystem::path> gif;
  unsigned gif_scale = 1;  // each raster dot written as gif_scale x gif_scale pixels
  std::optional<std::filesystem::path> cast;
  ColorMode cast_colors = ColorMode::kTrueColor;
  unsigned cast_rows = 25;  // the cast's terminal is 80 x cast_rows
  bool Any() const { return gif || cast; }
};

}  // namespace qx
