// --screenshot FILE.png: at every key wait the screen as the window's raster draws it, written
// to FILE as a PNG, whichever front end shows the run.
#pragma once

#include <filesystem>

#include <quorvantix/frontends/record/frame_png.h>
#include <quorvantix/platform/wait_observer.h>

namespace qx {

class ScreenshotWatcher final : public WaitObserver {
 public:
  explicit ScreenshotWatcher(std::filesystem::path file) : file_(std::move(file)) {}
  void KeyWait(const RunView& run, int number) override;

 private:
  std::filesystem::path file_;
  ScreenPngEncoder pictures_;
};

// A screenshot file that is written as PNG, by its name.
bool IsPngName(const std::filesystem::path& file);

}  // namespace qx
