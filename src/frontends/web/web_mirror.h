// The page's text mirror of the screen, for screen readers (an aria-live region) and for tests:
// the screen's dump at every key wait, the same text the headless front end writes, and the
// last screen when the run ends, with the end told to the page.
#pragma once

#include <string>

#include <quorvantix/platform/wait_observer.h>

namespace qx {

class WebMirror final : public WaitObserver {
 public:
  void KeyWait(const RunView& run, int number) override;
  void RunEnded(const RunView& run, int exit_code) override;

 private:
  // Tells the page of key wait `key_wait` (-1 at the end), with the text only when it changed.
  void Mirror(const RunView& run, int key_wait);

  std::string mirrored_;
};

}  // namespace qx
