/*
 * Encodes the screen at each key wait as a PNG and writes it to the same path each time.
 */
#include <quorvantix/frontends/record/screenshot_watcher.h>

#include <algorithm>
#include <cctype>

#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/platform/output_files.h>

namespace qx {

bool IsPngName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

void ScreenshotWatcher::KeyWait(const RunView& run, int) {
  const DisplayView view = run.Display();
  WriteWholeFile(file_, pictures_.Encode(view, LayoutFor(view)));
}

}  // namespace qx
