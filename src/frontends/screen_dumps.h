// The screen dumps of a run (--dump-dir), the same for every front end: at each key wait
// DIR/NNNN.txt (0001, 0002, ...) with the screen as the program waits, written after the front
// end has shown it, and at the end of the run DIR/final.txt; beside each a .png: the picture of
// a graphics mode, or the text screen as the window's raster draws it.
#pragma once

#include <filesystem>
#include <string>

#include <quorvantix/frontends/record/frame_png.h>
#include <quorvantix/platform/wait_observer.h>

namespace qx {

class ScreenDumps final : public WaitObserver {
 public:
  explicit ScreenDumps(std::filesystem::path dir) : dir_(std::move(dir)) {}

  void KeyWait(const RunView& run, int number) override;
  void RunEnded(const RunView& run, int exit_code) override;

 private:
  // `name` without its extension: NAME.txt and NAME.png.
  void Write(const RunView& run, const std::string& name);

  std::filesystem::path dir_;
  ScreenPngEncoder pictures_;
};

}  // namespace qx
