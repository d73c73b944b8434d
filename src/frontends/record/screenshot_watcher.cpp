#include <quorvantix/frontends/record/screenshot_watcher.h>

#include <algorithm>
#include <cctype>

#include <quorvantix/frontends/record/frame_png.h>
#include <quorvantix/frontends/record/run_recording.h>
#include <quorvantix/platform/output_files.h>

namespace qx {

bool IsPngName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

void ScreenshotWatcher::KeyWait(Machine& m, int) {
  const DisplayView view = ViewDisplay(m);
  WriteWholeFile(file_, ScreenPng(view, MachineLayout(m, view)));
}

}  // namespace qx
