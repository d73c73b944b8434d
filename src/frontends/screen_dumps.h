// The screen dumps of a run (--dump-dir), the same for every front end: at each key wait
// DIR/NNNN.txt (0001, 0002, ...) with the screen as the program waits, written after the front
// end has shown it, and at the end of the run DIR/final.txt; beside each a .png: the picture of
// a graphics mode, or the text screen as the window's raster draws it.
#pragma once

#include <filesystem>
#include <string>

#include <quorvantix/platform/wait_observer.h>

namespace qx {

class ScreenDumps final : public WaitObserver {
 public:
  explicit ScreenDumps(std::filesystem::path dir) : dir_(std::move(dir)) {}

  void KeyWait(Machine& m, int number) override;
  void RunEnded(Machine& m, int exit_code) override;

 private:
  // `name` without its extension: NAME.txt, and NAME.png in a graphics mode.
  void Write(const Machine& m, const std::string& name) const;

  std::filesystem::path dir_;
};

}  // namespace qx
